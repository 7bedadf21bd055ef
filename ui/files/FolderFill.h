// SPDX-License-Identifier: MIT
// A folder listed off the interface thread and handed over in sorted batches, each twice the size
// of the one before, so that merging them stays linear. What is listed within a moment of the
// start is handed over before start returns, so a small folder is there at once, complete; the
// rest of a large or slow one follows from the event loop while the window goes on answering.
#pragma once

#include "ui/files/FolderListing.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace quarnel::ui {

class FolderFill : public QObject {
    Q_OBJECT

public:
    // Where the batches go, on the interface thread: each sorted in itself.
    using BatchHandler = std::function<void(std::vector<FolderEntry>&& batch)>;
    // At the end of the listing: 0, or the system's error code when the folder could not be read.
    using EndHandler = std::function<void(int error)>;

    FolderFill(BatchHandler onBatch, EndHandler onEnd, QObject* parent = nullptr);
    ~FolderFill() override;

    // Stops any listing under way and lists folder.
    void start(const QByteArray& folder, ListingFilter filter);
    // Stops the listing under way; nothing more of it is handed over.
    void stop();
    bool filling() const { return worker_.joinable(); }
    // Waits for the listing under way to end and hands over the rest (tests, benchmarks).
    void finish();

    // The first batch's size; each next one is twice as large.
    static constexpr std::size_t kFirstBatch = 1024;

private:
    struct Shared;

    // The worker's part: lists folder into shared, batch by batch, until the end or a stop.
    static void List(Shared& shared, const QByteArray& folder, const ListingFilter& filter);
    // Hands over what the listing has made; with wait, first waits up to that long for its end.
    void handOver(std::chrono::milliseconds wait);

    BatchHandler onBatch_;
    EndHandler onEnd_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    QTimer poll_;
};

} // namespace quarnel::ui
