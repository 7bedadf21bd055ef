// SPDX-License-Identifier: MIT
#include "ui/files/FolderFill.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>

namespace quarnel::ui {
namespace {

class FolderFillTest : public ::testing::Test {
protected:
    FolderFillTest() { makeFiles(0, 3); }

    // Files "f<first>.bmp" to "f<last-1>.bmp".
    void makeFiles(int first, int last) const {
        for (int i = first; i < last; ++i) {
            std::ofstream(temp_.Path() / ("f" + std::to_string(i) + ".bmp"));
        }
    }
    QByteArray folder() const { return QByteArray::fromStdString(temp_.Path().string()); }

    // Fills from the folder to its end: the sizes of the batches handed over, and the error.
    std::vector<std::size_t> fill(const QByteArray& folder, std::vector<FolderEntry>& entries,
                                  int& error) const {
        std::vector<std::size_t> batches;
        error = -1;
        FolderFill filling(
            [&](std::vector<FolderEntry>&& batch) {
                EXPECT_TRUE(std::is_sorted(batch.begin(), batch.end(), ComesBefore));
                batches.push_back(batch.size());
                MergeEntries(entries, std::move(batch));
            },
            [&](int ended) { error = ended; });
        ListingFilter filter;
        filter.files = NamePatterns(QStringLiteral("*.bmp"));
        filling.start(folder, std::move(filter));
        filling.finish();
        EXPECT_FALSE(filling.filling());
        return batches;
    }

    int argc_ = 1;
    char name_[8] = "quarnel";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    test::TempDir temp_;
};

TEST_F(FolderFillTest, ALargeFolderComesInBatchesEachTwiceTheOneBefore) {
    makeFiles(3, 10000);
    std::vector<FolderEntry> entries;
    int error = 0;
    const std::vector<std::size_t> batches = fill(folder(), entries, error);
    EXPECT_EQ(error, 0);
    // 1024 + 2048 + 4096 + the remaining 2832: four hand-overs, so merging them stays linear.
    EXPECT_EQ(batches, (std::vector<std::size_t>{1024, 2048, 4096, 2832}));
    ASSERT_EQ(entries.size(), 10000U);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), ComesBefore));
    EXPECT_EQ(entries.front().name, "f0.bmp");
    EXPECT_EQ(entries.back().name, "f9999.bmp");
}

TEST_F(FolderFillTest, TheEndOfAFolderThatCannotBeReadCarriesTheReason) {
    std::vector<FolderEntry> entries;
    int error = 0;
    EXPECT_TRUE(fill(folder() + "/missing", entries, error).empty());
    EXPECT_EQ(error, ENOENT);
}

TEST_F(FolderFillTest, StartingAgainDropsWhatTheFormerListingHadLeft) {
    makeFiles(3, 5000);
    bool second = false;
    int batchesAfter = 0;
    int endsAfter = 0;
    FolderFill filling([&](std::vector<FolderEntry>&&) { batchesAfter += second ? 1 : 0; },
                       [&](int) { endsAfter += second ? 1 : 0; });
    ListingFilter filter;
    filter.files = NamePatterns(QStringLiteral("*.bmp"));
    filling.start(folder(), filter);
    second = true;
    filling.start(folder() + "/missing", filter);
    filling.finish();
    // The missing folder's end alone: nothing the first listing had left over.
    EXPECT_EQ(batchesAfter, 0);
    EXPECT_EQ(endsAfter, 1);
}

} // namespace
} // namespace quarnel::ui
