// SPDX-License-Identifier: MIT
#include "ui/files/FolderListing.h"
#include "tests/support/TempDir.h"
#include "ui/files/Messages.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace quarnel::ui {
namespace {

class FolderListingTest : public ::testing::Test {
protected:
    QByteArray path(const char* relative = "") const {
        return QByteArray::fromStdString((temp_.Path() / relative).string());
    }
    void makeFiles(std::initializer_list<const char*> names) const {
        for (const char* name : names) {
            std::ofstream(temp_.Path() / name).put('B');
        }
    }
    void makeFolders(std::initializer_list<const char*> names) const {
        for (const char* name : names) {
            std::filesystem::create_directories(temp_.Path() / name);
        }
    }

    static QByteArrayList namesOf(const std::vector<FolderEntry>& entries) {
        QByteArrayList names;
        for (const FolderEntry& entry : entries) {
            names.append(entry.name);
        }
        return names;
    }

    test::TempDir temp_;
};

TEST_F(FolderListingTest, NamesComeInOneOrderByTheirTextIgnoringCaseThenByTheirBytes) {
    makeFiles(
        {"b.bmp", "B.bmp", "a.bmp", "\xC3\xA9t\xC3\xA9.bmp", "Zed.bmp", "x\xE9.bmp", "_.bmp"});
    ListingFilter bitmaps;
    bitmaps.files = NamePatterns(QStringLiteral("*.bmp"));
    EXPECT_EQ(namesOf(ListFolder(path(), bitmaps)),
              (QByteArrayList{"_.bmp", "a.bmp", "B.bmp", "b.bmp", "x\xE9.bmp", "Zed.bmp",
                              "\xC3\xA9t\xC3\xA9.bmp"}));
}

TEST_F(FolderListingTest, TheFilterTakesWhatItAsksFor) {
    makeFolders({"sub", ".hidden-sub"});
    makeFiles({"a.bmp", "b.txt", ".h.bmp"});
    std::filesystem::create_symlink(temp_.Path() / "sub", temp_.Path() / "sub-link");
    std::filesystem::create_symlink(temp_.Path() / "a.bmp", temp_.Path() / "link.bmp");
    std::filesystem::create_symlink(temp_.Path() / "gone", temp_.Path() / "broken.bmp");
    ASSERT_EQ(::mkfifo(path("fifo.bmp").constData(), 0600), 0);

    struct Case {
        const char* name;
        bool folders;
        const char* mask;
        bool others;
        bool hidden;
        QByteArrayList expected;
    };
    const Case cases[] = {
        {"subfolders", true, "", false, false, {"sub", "sub-link"}},
        {"matching files", false, "*.bmp", false, false, {"a.bmp", "link.bmp"}},
        {"every file", false, "*.*", false, false, {"a.bmp", "b.txt", "link.bmp"}},
        {"hidden too",
         true,
         "*.bmp",
         false,
         true,
         {".h.bmp", ".hidden-sub", "a.bmp", "link.bmp", "sub", "sub-link"}},
        {"every kind", false, "", true, false, {"broken.bmp", "fifo.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingFilter filter;
        filter.folders = c.folders;
        filter.files = NamePatterns(QString::fromLatin1(c.mask));
        filter.others = c.others;
        filter.hidden = c.hidden;
        EXPECT_EQ(namesOf(ListFolder(path(), filter)), c.expected);
    }
}

TEST_F(FolderListingTest, DetailsAreReadOnlyWhenAskedFor) {
    std::ofstream(temp_.Path() / "five.bmp") << "12345";
    ListingFilter filter;
    filter.files = NamePatterns(QStringLiteral("*"));
    EXPECT_EQ(ListFolder(path(), filter).at(0).size, 0);
    filter.details = true;
    const FolderEntry entry = ListFolder(path(), filter).at(0);
    EXPECT_EQ(entry.size, 5);
    EXPECT_GT(entry.modified, 0);
}

TEST_F(FolderListingTest, AFolderThatCannotBeReadGivesTheSystemsReason) {
    makeFiles({"plain"});
    struct Case {
        const char* folder;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", ENOENT, "No such file or directory"},
        {"plain", ENOTDIR, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        int error = 0;
        EXPECT_TRUE(ListFolder(path(c.folder), ListingFilter{true, {}, false, false, false}, &error)
                        .empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(messages::CannotReadFolder(path(c.folder), error),
                  "Cannot read folder " + path(c.folder).toStdString() + ". " + c.reason);
    }
}

TEST_F(FolderListingTest, MergingKeepsTheOrder) {
    makeFiles({"d", "b", "a", "e", "c"});
    ListingFilter filter;
    filter.files = NamePatterns(QStringLiteral("*"));
    std::vector<FolderEntry> all = ListFolder(path(), filter);
    std::vector<FolderEntry> sorted = {all[0], all[2], all[4]};
    MergeEntries(sorted, {all[1], all[3]});
    EXPECT_EQ(namesOf(sorted), (QByteArrayList{"a", "b", "c", "d", "e"}));
}

} // namespace
} // namespace quarnel::ui
