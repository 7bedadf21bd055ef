// SPDX-License-Identifier: MIT
// The interface's code keeps its shape: each folder includes only the layers below it, and no
// file includes itself back through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = QUARNEL_SOURCE_DIR;

// A file's layer is its folder under ui/; the forms live in ui/ itself.
std::string LayerOf(const std::string& file) {
    const auto slash = file.find('/', 3);
    return slash == std::string::npos ? "forms" : file.substr(3, slash - 3);
}

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>> kBelow = {
    {"files", {}},          {"render", {}},
    {"browser", {"files"}}, {"dialogs", {"files", "render"}},
    {"window", {"render"}}, {"forms", {"files", "render", "browser", "dialogs", "window"}},
};

// Every source file of ui/ ("ui/browser/FileListBox.h"), with the files of ui/ it includes.
std::map<std::string, std::vector<std::string>> IncludeGraph() {
    static const std::regex include(R"(^\s*#\s*include\s*"(ui/[^"]+)\")");
    std::map<std::string, std::vector<std::string>> graph;
    for (const auto& entry : fs::recursive_directory_iterator(kSources / "ui")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        auto& includes = graph[entry.path().lexically_relative(kSources).generic_string()];
        std::ifstream in(entry.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, match, include)) {
                includes.push_back(match[1]);
            }
        }
    }
    return graph;
}

// The files on a circle through `file`, in order, if there is one.
bool FindCircle(const std::map<std::string, std::vector<std::string>>& graph,
                const std::string& file, std::map<std::string, int>& state,
                std::vector<std::string>& path) {
    enum { kOnPath = 1, kDone = 2 };
    state[file] = kOnPath;
    path.push_back(file);
    if (const auto found = graph.find(file); found != graph.end()) {
        for (const std::string& next : found->second) {
            if (state[next] == kOnPath) {
                path.push_back(next);
                return true;
            }
            if (state[next] == 0 && FindCircle(graph, next, state, path)) {
                return true;
            }
        }
    }
    path.pop_back();
    state[file] = kDone;
    return false;
}

TEST(UiLayers, EachFolderIncludesOnlyTheLayersBelowIt) {
    const auto graph = IncludeGraph();
    ASSERT_GT(graph.size(), 50u) << "the sources were not found in " << kSources;
    for (const auto& [file, includes] : graph) {
        const std::string layer = LayerOf(file);
        ASSERT_TRUE(kBelow.contains(layer))
            << file << " is in a folder with no place in the layers";
        for (const std::string& included : includes) {
            const std::string target = LayerOf(included);
            EXPECT_TRUE(target == layer || kBelow.at(layer).contains(target))
                << file << " (" << layer << ") includes " << included << " (" << target << ")";
        }
    }
}

TEST(UiLayers, NoFileIncludesItselfThroughOthers) {
    const auto graph = IncludeGraph();
    std::map<std::string, int> state;
    for (const auto& entry : graph) {
        std::vector<std::string> path;
        if (state[entry.first] == 0 && FindCircle(graph, entry.first, state, path)) {
            std::string circle = path.back();
            for (auto file = std::find(path.begin(), path.end(), path.back()) + 1;
                 file != path.end(); ++file) {
                circle += " -> " + *file;
            }
            ADD_FAILURE() << "include circle: " << circle;
            return;
        }
    }
}

} // namespace
