// SPDX-License-Identifier: MIT
#include "platform/Volumes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quarnel::platform {

namespace {

// Kernel interfaces and helper mounts: nothing a user browses. Constant tables, so that loading
// the library runs no code.
constexpr std::string_view pseudoFileSystems[] = {
    "autofs",          "binfmt_misc", "bpf",         "cgroup",   "cgroup2",
    "configfs",        "debugfs",     "devpts",      "devtmpfs", "efivarfs",
    "fuse.gvfsd-fuse", "fuse.lxcfs",  "fuse.portal", "fusectl",  "hugetlbfs",
    "mqueue",          "nsfs",        "proc",        "pstore",   "rpc_pipefs",
    "securityfs",      "selinuxfs",   "squashfs",    "sysfs",    "tracefs"};

constexpr std::string_view remoteFileSystems[] = {"afs",        "ceph",  "cifs", "fuse.glusterfs",
                                                  "fuse.sshfs", "ncpfs", "nfs",  "nfs4",
                                                  "smb3",       "smbfs", "sshfs"};

constexpr std::string_view cdRomFileSystems[] = {"iso9660", "udf"};
constexpr std::string_view ramFileSystems[] = {"ramfs", "tmpfs"};

// Where kernel interfaces and container engines keep their own mounts.
constexpr std::string_view internalTrees[] = {
    "/proc", "/sys", "/var/lib/docker", "/var/lib/containers", "/run/containerd", "/run/docker"};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

bool IsFolderPrefix(std::string_view folder, std::string_view path) {
    if (folder == "/") {
        return path.starts_with('/');
    }
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsInternal(const MountEntry& mount) {
    return Contains(pseudoFileSystems, mount.fsType) ||
           std::ranges::any_of(internalTrees, [&](std::string_view tree) {
               return IsFolderPrefix(tree, mount.mountPoint);
           });
}

int OctalDigit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// mountinfo writes space, tab, newline and backslash as a backslash and three octal digits.
std::string DecodeOctalEscapes(std::string_view field) {
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const int a = OctalDigit(field[i + 1]);
            const int b = OctalDigit(field[i + 2]);
            const int c = OctalDigit(field[i + 3]);
            if (a >= 0 && a <= 3 && b >= 0 && c >= 0) {
                decoded += static_cast<char>(a * 64 + b * 8 + c);
                i += 3;
                continue;
            }
        }
        decoded += field[i];
    }
    return decoded;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// udev names its by-label links with unsafe characters written as "\xHH".
std::string DecodeHexEscapes(std::string_view name) {
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = HexDigit(name[i + 2]);
            const int low = HexDigit(name[i + 3]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        decoded += name[i];
    }
    return decoded;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

VolumeType TypeOf(const MountEntry& mount, const DeviceFacts& facts) {
    if (Contains(cdRomFileSystems, mount.fsType)) {
        return VolumeType::CdRom;
    }
    if (Contains(remoteFileSystems, mount.fsType)) {
        return VolumeType::Remote;
    }
    if (Contains(ramFileSystems, mount.fsType)) {
        return VolumeType::Ram;
    }
    return facts.removable.contains(mount.device) ? VolumeType::Removable : VolumeType::Fixed;
}

std::string TextOf(const MountEntry& mount, VolumeType type, const DeviceFacts& facts) {
    std::string framed;
    if (type == VolumeType::Remote) {
        framed = mount.source;
    } else if (type != VolumeType::Removable) {
        const auto label = facts.labels.find(mount.device);
        if (label != facts.labels.end()) {
            framed = label->second;
        }
    }
    return framed.empty() ? mount.mountPoint : mount.mountPoint + " [" + framed + "]";
}

std::string ReadText(const std::filesystem::path& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, got);
        }
        std::fclose(file);
    }
    return text;
}

std::string DeviceNumber(dev_t device) {
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const auto fields = SplitFields(text.substr(pos, end - pos));
        pos = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source options
        const auto separator = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 6 || separator - fields.begin() < 6 || fields.end() - separator < 3) {
            continue;
        }
        mounts.push_back({std::string(fields[2]), DecodeOctalEscapes(fields[4]),
                          DecodeOctalEscapes(separator[1]), DecodeOctalEscapes(separator[2])});
    }
    return mounts;
}

std::vector<Volume> VolumesOf(const std::vector<MountEntry>& mounts, const DeviceFacts& facts) {
    std::map<std::string, Volume> byMountPoint; // later mounts hide earlier ones at the same place
    for (const MountEntry& mount : mounts) {
        if (!mount.mountPoint.starts_with('/')) {
            continue;
        }
        if (IsInternal(mount)) {
            byMountPoint.erase(mount.mountPoint);
            continue;
        }
        const VolumeType type = TypeOf(mount, facts);
        byMountPoint[mount.mountPoint] = {mount.mountPoint, TextOf(mount, type, facts), type};
    }
    std::vector<Volume> volumes;
    volumes.reserve(byMountPoint.size());
    for (auto& entry : byMountPoint) {
        volumes.push_back(std::move(entry.second));
    }
    return volumes;
}

DeviceFacts ReadDeviceFacts() {
    namespace fs = std::filesystem;
    DeviceFacts facts;
    std::error_code error;
    for (const auto& link : fs::directory_iterator("/dev/disk/by-label", error)) {
        struct stat node {};
        if (::stat(link.path().c_str(), &node) == 0 && S_ISBLK(node.st_mode)) {
            facts.labels[DeviceNumber(node.st_rdev)] =
                DecodeHexEscapes(link.path().filename().string());
        }
    }
    for (const auto& device : fs::directory_iterator("/sys/dev/block", error)) {
        // A partition's folder lies inside its disk's folder, which carries the flag.
        const fs::path folder = fs::canonical(device.path(), error);
        if (error) {
            continue;
        }
        std::string flag = ReadText(folder / "removable");
        if (flag.empty()) {
            flag = ReadText(folder.parent_path() / "removable");
        }
        if (flag.starts_with('1')) {
            facts.removable.insert(device.path().filename().string());
        }
    }
    return facts;
}

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> volumes =
        VolumesOf(ParseMountInfo(ReadText("/proc/self/mountinfo")), ReadDeviceFacts());
    // A bind-mounted file is no volume; a removable medium's folder is not looked at.
    std::erase_if(volumes, [](const Volume& volume) {
        struct stat node {};
        return volume.type != VolumeType::Removable &&
               (::stat(volume.mountPoint.c_str(), &node) != 0 || !S_ISDIR(node.st_mode));
    });
    return volumes;
}

int VolumeHolding(const std::vector<Volume>& volumes, std::string_view path) {
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::string& mountPoint = volumes[i].mountPoint;
        if (IsFolderPrefix(mountPoint, path) && (best < 0 || mountPoint.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = mountPoint.size();
        }
    }
    return best;
}

} // namespace quarnel::platform
