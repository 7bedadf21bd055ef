// SPDX-License-Identifier: MIT
// The mounted volumes that hold real file systems: what the drive box offers.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::platform {

enum class VolumeType { Removable, Fixed, Remote, CdRom, Ram };

struct Volume {
    std::string mountPoint;
    std::string text; // the mount point, then "[label]" or "[remote source]" where one exists
    VolumeType type = VolumeType::Fixed;
};

// One line of /proc/self/mountinfo, with its escapes decoded.
struct MountEntry {
    std::string device; // "major:minor"
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

// What the system tells about block devices without reading any medium, keyed by "major:minor".
struct DeviceFacts {
    std::map<std::string, std::string> labels;
    std::set<std::string> removable;
};

std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The volumes among the mounts, one per mount point (the topmost mount wins), in path order.
std::vector<Volume> VolumesOf(const std::vector<MountEntry>& mounts, const DeviceFacts& facts);

// Labels from /dev/disk/by-label and removable flags from /sys/dev/block.
DeviceFacts ReadDeviceFacts();

// The volumes of this system now; mount points that are no folders are left out.
std::vector<Volume> MountedVolumes();

// Index of the volume holding path (the longest mount point that is a folder prefix of it), or -1.
int VolumeHolding(const std::vector<Volume>& volumes, std::string_view path);

} // namespace quarnel::platform
