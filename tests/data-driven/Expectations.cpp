// SPDX-License-Identifier: MIT
#include "tests/data-driven/Expectations.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarnel::test {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// "<width>x<height>", both positive or both zero.
bool ParseSize(const std::string& text, Expectation& row) {
    std::istringstream in(text);
    char x = 0;
    return in >> row.Width >> x >> row.Height && x == 'x' && in.peek() == EOF && row.Width >= 0 &&
           row.Height >= 0;
}

Expectation ParseRow(const std::string& line) {
    std::istringstream in(line);
    Expectation row;
    std::string outcome;
    in >> row.File >> outcome;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (outcome == "refused" || outcome == "undecodable") {
        row.Kind = outcome == "refused" ? Outcome::Refused : Outcome::Undecodable;
        row.Message = rest;
        if (!row.Message.empty()) {
            return row;
        }
    } else if (ParseSize(outcome, row) && rest.size() == 64 &&
               rest.find_first_not_of("0123456789abcdef") == std::string::npos) {
        row.Sha256 = rest;
        return row;
    }
    throw std::runtime_error("not an expectation: " + line);
}

} // namespace

std::vector<Expectation> ReadExpectations(const std::filesystem::path& file) {
    std::vector<Expectation> rows;
    for (const std::string& line : Lines(file)) {
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') {
            continue;
        }
        rows.push_back(ParseRow(line));
    }
    return rows;
}

std::set<std::string> FilesDescribed(const std::filesystem::path& sources) {
    std::set<std::string> files;
    for (const std::string& line : Lines(sources)) {
        const auto colon = line.find(':');
        if (!line.empty() && line[0] != ' ' && line[0] != '#' && colon != std::string::npos &&
            line.find(' ') > colon) {
            files.insert(line.substr(0, colon));
        }
    }
    return files;
}

} // namespace quarnel::test
