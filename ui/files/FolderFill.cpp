// SPDX-License-Identifier: MIT
#include "ui/files/FolderFill.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quarnel::ui {

namespace {

// How long start waits for a listing to end before handing over what is there.
constexpr std::chrono::milliseconds kAtOnce{50};
// How often the batches of a longer listing are handed over.
constexpr std::chrono::milliseconds kPollInterval{30};

} // namespace

struct FolderFill::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<FolderEntry>> batches;
    bool ended = false;
    int error = 0;
    std::atomic<bool> stopping = false;
};

FolderFill::FolderFill(BatchHandler onBatch, EndHandler onEnd, QObject* parent)
    : QObject(parent), onBatch_(std::move(onBatch)), onEnd_(std::move(onEnd)) {
    poll_.setInterval(kPollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] { handOver({}); });
}

FolderFill::~FolderFill() {
    stop();
}

void FolderFill::start(const QByteArray& folder, ListingFilter filter) {
    stop();
    shared_ = std::make_shared<Shared>();
    worker_ = std::thread(
        [shared = shared_, folder, filter = std::move(filter)] { List(*shared, folder, filter); });
    handOver(kAtOnce);
}

void FolderFill::stop() {
    poll_.stop();
    if (shared_ != nullptr) {
        shared_->stopping = true;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    shared_.reset();
}

void FolderFill::finish() {
    while (filling()) {
        handOver(std::chrono::hours(1));
    }
}

void FolderFill::handOver(std::chrono::milliseconds wait) {
    if (shared_ == nullptr) {
        return;
    }
    std::vector<std::vector<FolderEntry>> batches;
    bool ended = false;
    int error = 0;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_for(lock, wait, [this] { return shared_->ended; });
        batches.swap(shared_->batches);
        ended = shared_->ended;
        error = shared_->error;
    }
    if (ended) {
        poll_.stop();
        worker_.join();
        shared_.reset();
    } else {
        poll_.start();
    }
    for (std::vector<FolderEntry>& batch : batches) {
        onBatch_(std::move(batch));
    }
    if (ended) {
        onEnd_(error);
    }
}

void FolderFill::List(Shared& shared, const QByteArray& folder, const ListingFilter& filter) {
    FolderListing listing(folder, filter);
    for (std::size_t size = FolderFill::kFirstBatch; !listing.atEnd() && !shared.stopping;
         size *= 2) {
        std::vector<FolderEntry> batch = listing.read(size);
        SortEntries(batch);
        const std::lock_guard lock(shared.mutex);
        shared.batches.push_back(std::move(batch));
    }
    {
        const std::lock_guard lock(shared.mutex);
        shared.ended = true;
        shared.error = listing.error();
    }
    shared.changed.notify_all();
}

} // namespace quarnel::ui
