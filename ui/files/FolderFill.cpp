// SPDX-License-Identifier: MIT
#include "ui/files/FolderFill.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quarnel::ui {

namespace {

// How long start waits at most for a listing to end, or for its first batch, before handing over
// what is there.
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
    // A small folder is handed over complete; a large one once its first batch is there.
    if (shared_ == nullptr) {
        return;
    }
    std::vector<std::vector<FolderEntry>> batches;
    bool ended = false;
    int error = 0;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_for(lock, wait,
                                  [this] { return shared_->ended || !shared_->batches.empty(); });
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
    bool ended = false;
    for (std::size_t size = FolderFill::kFirstBatch; !ended; size *= 2) {
        std::vector<FolderEntry> batch = listing.read(size);
        SortEntries(batch);
        // The last batch comes with the end, so that a small folder is handed over whole.
        ended = listing.atEnd() || shared.stopping;
        {
            const std::lock_guard lock(shared.mutex);
            if (!batch.empty()) {
                shared.batches.push_back(std::move(batch));
            }
            shared.ended = ended;
            shared.error = listing.error();
        }
        shared.changed.notify_all();
    }
}

} // namespace quarnel::ui
