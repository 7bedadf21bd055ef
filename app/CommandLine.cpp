// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

namespace quarnel {

namespace {

// Control characters and the blank separate items. Bytes from 128 up are never separators, so a
// multi-byte character is never cut in two.
bool IsSeparator(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// The item that starts at position; position moves past it.
std::string NextItem(std::string_view line, std::size_t& position) {
    for (;;) {
        while (position < line.size() && IsSeparator(line[position])) {
            ++position;
        }
        if (line.substr(position, 2) != "\"\"") {
            break;
        }
        position += 2;
    }
    std::string item;
    bool quoted = false;
    for (; position < line.size() && (quoted || !IsSeparator(line[position])); ++position) {
        if (line[position] == '"') {
            quoted = !quoted;
        } else {
            item += line[position];
        }
    }
    return item;
}

} // namespace

Parameters SplitCommandLine(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::size_t position = 0;
    NextItem(line, position); // the program's name
    Parameters parameters;
    for (std::string item = NextItem(line, position); !item.empty();
         item = NextItem(line, position)) {
        parameters.push_back(std::move(item));
    }
    return parameters;
}

Parameters ParametersFromArgv(int argc, const char* const* argv) {
    Parameters parameters;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && *argv[i] != '\0') {
            parameters.emplace_back(argv[i]);
        }
    }
    return parameters;
}

std::string ParamStr(const Parameters& parameters, int n) {
    return n >= 1 && static_cast<std::size_t>(n) <= parameters.size() ? parameters[n - 1]
                                                                      : std::string();
}

} // namespace quarnel
