// SPDX-License-Identifier: MIT
#include "platform/XAuthority.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace quarnel::platform {

namespace {

// The address families of Xauthority entries.
constexpr std::uint16_t kFamilyLocal = 256;
constexpr std::uint16_t kFamilyWild = 65535;

std::string AuthorityFile() {
    if (const char* file = std::getenv("XAUTHORITY"); file != nullptr && *file != '\0') {
        return file;
    }
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) + "/.Xauthority" : std::string();
}

// The file's bytes; none when it cannot be read.
std::string ReadWhole(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        bytes.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    close(fd);
    return bytes;
}

std::string HostName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

// The file's fields: big-endian 16-bit numbers and strings that give their length first.
class EntryReader {
public:
    explicit EntryReader(std::string bytes) : bytes_(std::move(bytes)) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }

    std::optional<std::uint16_t> Number() {
        if (bytes_.size() - at_ < 2) {
            return std::nullopt;
        }
        const auto value =
            static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes_[at_]) << 8) |
                                       static_cast<std::uint8_t>(bytes_[at_ + 1]));
        at_ += 2;
        return value;
    }

    std::optional<std::string> Text() {
        const std::optional<std::uint16_t> length = Number();
        if (!length || bytes_.size() - at_ < *length) {
            return std::nullopt;
        }
        std::string text = bytes_.substr(at_, *length);
        at_ += *length;
        return text;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

} // namespace

XAuthorization FindXAuthorization(const std::string& displayNumber, bool local) {
    EntryReader entries(ReadWhole(AuthorityFile()));
    const std::string host = HostName();
    while (!entries.AtEnd()) {
        const std::optional<std::uint16_t> family = entries.Number();
        const std::optional<std::string> address = entries.Text();
        const std::optional<std::string> number = entries.Text();
        const std::optional<std::string> name = entries.Text();
        const std::optional<std::string> data = entries.Text();
        if (!data) {
            break; // a damaged file: what was read so far holds no entry for us
        }
        const bool forHost =
            *family == kFamilyWild ||
            (local ? *family == kFamilyLocal && *address == host : *family != kFamilyLocal);
        if (forHost && (number->empty() || *number == displayNumber)) {
            return {*name, *data};
        }
    }
    return {};
}

} // namespace quarnel::platform
