// SPDX-License-Identifier: MIT
// The two lists beside each folder's files: EXPECTED says what loading each file gives, SOURCES how
// each was made and how its expected picture was checked.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quarnel::test {

enum class Outcome {
    Shows,       // "<file> <width>x<height> <sha256 of the shown pixels>"
    Refused,     // "<file> refused <message>": loading fails with that message
    Undecodable, // "<file> undecodable <message>": a JPEG file that loads, then fails to decode
};

struct Expectation {
    std::string File;
    Outcome Kind = Outcome::Shows;
    int Width = 0;
    int Height = 0;
    std::string Sha256;
    std::string Message;
};

// The rows of an EXPECTED file; blank lines and lines starting with "#" are skipped. Throws
// std::runtime_error naming the line that does not parse.
std::vector<Expectation> ReadExpectations(const std::filesystem::path& file);

// The files a SOURCES file describes: every line that starts with a name and a colon opens the
// description of that file; the lines indented under it go on with it.
std::set<std::string> FilesDescribed(const std::filesystem::path& sources);

} // namespace quarnel::test
