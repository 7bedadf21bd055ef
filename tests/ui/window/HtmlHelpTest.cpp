// SPDX-License-Identifier: MIT
#include "ui/HtmlHelp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

using platform::HELP_CONTEXT;
using platform::HELP_FINDER;
using platform::HELP_QUIT;

class HtmlHelp : public ::testing::Test {
protected:
    std::vector<std::string> ask(const std::string& file, unsigned command, std::uintptr_t data) {
        std::vector<std::string> launched;
        const auto viewer =
            HtmlHelpViewer(folder.Path().string(),
                           [&launched](const std::string& path) { launched.push_back(path); });
        viewer({file, command, data, 0});
        return launched;
    }
    std::string page(const char* name) const { return (folder.Path() / name).string(); }
    void write(const char* name) const { std::ofstream(folder.Path() / name) << "<html>"; }

    TempDir folder;
};

TEST_F(HtmlHelp, TheProgramsHelpFileOpensItsPageAtTheTopicAsked) {
    write("quarnel.html");
    write("topic-1.html");
    struct Case {
        const char* file;
        unsigned command;
        std::uintptr_t data;
        std::vector<std::string> launched;
    };
    const Case cases[] = {
        {"quarnel.hlp", HELP_FINDER, 0, {page("quarnel.html")}},
        {"QUARNEL.HLP", HELP_FINDER, 0, {page("quarnel.html")}},
        {"quarnel.hlp", HELP_CONTEXT, 1, {page("topic-1.html")}},
        // A topic without a page of its own opens the contents.
        {"quarnel.hlp", HELP_CONTEXT, 7, {page("quarnel.html")}},
        {"quarnel.hlp", HELP_QUIT, 0, {}},
        // Another help file is looked for as the desktop viewer does, beside the program and
        // in the current folder, where there is none.
        {"other.hlp", HELP_FINDER, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.command));
        EXPECT_EQ(ask(c.file, c.command, c.data), c.launched);
    }
}

TEST_F(HtmlHelp, WithoutTheHtmlHelpNothingOpens) {
    EXPECT_TRUE(ask("quarnel.hlp", HELP_FINDER, 0).empty());
    EXPECT_TRUE(ask("quarnel.hlp", HELP_CONTEXT, 1).empty());
}

TEST_F(HtmlHelp, TheBuildTreeHoldsTheHelpWhereTheProgramLooks) {
    // The window program lives in lib/quarnel beside the libraries; the help beside the data.
    const std::filesystem::path help = HelpFolderBeside(QUARNEL_WINDOW_PROGRAM_DIR);
    for (const char* name : {"quarnel.html", "topic-1.html"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(help / name)) << (help / name);
    }
    std::ifstream topic(help / "topic-1.html");
    const std::string text((std::istreambuf_iterator<char>(topic)), {});
    EXPECT_NE(text.find("url=quarnel.html#window"), std::string::npos);
    std::ifstream contents(help / "quarnel.html");
    const std::string html((std::istreambuf_iterator<char>(contents)), {});
    for (const char* section : {"id=\"what\"", "id=\"window\"", "id=\"dialogs\"",
                                "id=\"command-line\"", "id=\"failures\""}) {
        EXPECT_NE(html.find(section), std::string::npos) << section;
    }
}

} // namespace
} // namespace quarnel::test
