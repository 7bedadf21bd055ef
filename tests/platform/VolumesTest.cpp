// SPDX-License-Identifier: MIT
#include "platform/Volumes.h"

#include <gtest/gtest.h>

namespace quarnel::platform {
namespace {

// A desktop with a USB stick, a DVD, an NFS share, a RAM disk, containers and kernel mounts.
const char* const desktopMountInfo =
    "22 28 0:21 / /proc rw,relatime shared:5 - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime shared:6 - sysfs sysfs rw\n"
    "24 28 0:6 / /dev rw,relatime shared:2 - devtmpfs udev rw,size=8k\n"
    "26 24 0:24 / /dev/shm rw,relatime shared:3 - tmpfs tmpfs rw\n"
    "27 24 0:25 / /dev/pts rw,relatime shared:4 - devpts devpts rw,mode=600\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "29 28 8:1 / /boot/efi rw,relatime shared:7 - vfat /dev/sda1 rw\n"
    "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "40 28 8:17 / /media/ana/PEN\\040AZUL rw,nosuid shared:9 - vfat /dev/sdb1 rw\n"
    "41 28 11:0 / /media/ana/FOTOS_2019 ro,nosuid shared:10 - iso9660 /dev/sr0 ro\n"
    "42 28 0:50 / /mnt/arquivo rw,relatime shared:11 - nfs4 nas:/export/arquivo rw\n"
    "43 28 0:51 / /mnt/partilha rw,relatime shared:12 - cifs //server/share rw\n"
    "44 28 0:52 / /home/ana/.cache/x rw - fuse.sshfs ana@host:/data rw\n"
    "45 28 0:53 / /snap/core/123 ro - squashfs /dev/loop0 ro\n"
    "46 28 0:54 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw\n"
    "47 28 0:55 / /proc/sys/fs/binfmt_misc rw - autofs systemd-1 rw\n"
    "48 28 8:3 / /home rw,relatime shared:13 - ext4 /dev/sda3 rw\n"
    "49 28 0:56 / /run/user/1000 rw,nosuid - tmpfs tmpfs rw\n";

DeviceFacts DesktopFacts() {
    DeviceFacts facts;
    facts.labels = {
        {"8:2", "sistema"}, {"8:17", "PEN AZUL"}, {"11:0", "FOTOS_2019"}, {"8:3", "Casa"}};
    facts.removable = {"8:17", "11:0"};
    return facts;
}

TEST(VolumesTest, DesktopMountsBecomeVolumesInPathOrder) {
    const auto volumes = VolumesOf(ParseMountInfo(desktopMountInfo), DesktopFacts());

    struct Expected {
        const char* text;
        VolumeType type;
    };
    const std::vector<Expected> expected = {
        {"/ [sistema]", VolumeType::Fixed},
        {"/boot/efi", VolumeType::Fixed}, // no label: the mount point alone
        {"/dev/shm", VolumeType::Ram},
        {"/home [Casa]", VolumeType::Fixed},
        {"/home/ana/.cache/x [ana@host:/data]", VolumeType::Remote},
        {"/media/ana/FOTOS_2019 [FOTOS_2019]", VolumeType::CdRom},
        {"/media/ana/PEN AZUL", VolumeType::Removable}, // its label is never shown
        {"/mnt/arquivo [nas:/export/arquivo]", VolumeType::Remote},
        {"/mnt/partilha [//server/share]", VolumeType::Remote},
        {"/run/user/1000", VolumeType::Ram},
    };
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(volumes[i].text, expected[i].text);
        EXPECT_EQ(volumes[i].type, expected[i].type);
    }
    EXPECT_EQ(volumes[6].mountPoint, "/media/ana/PEN AZUL");
}

TEST(VolumesTest, TopmostMountAtAPlaceWins) {
    const char* const text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                             "2 1 0:40 / /data rw - tmpfs tmpfs rw\n"
                             "3 1 8:5 / /data rw - xfs /dev/sda5 rw\n"
                             "4 1 0:41 / /gone rw - ext4 /dev/sdc1 rw\n"
                             "5 1 0:42 / /gone rw - proc proc rw\n";
    const auto volumes = VolumesOf(ParseMountInfo(text), {});
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].mountPoint, "/data");
    EXPECT_EQ(volumes[1].type, VolumeType::Fixed);
}

TEST(VolumesTest, EscapesAreDecoded) {
    const auto mounts =
        ParseMountInfo("7 1 8:1 / /mnt/a\\011b\\134c\\040d rw - ext4 /dev/x\\040y rw\n"
                       "8 1 8:2 / /mnt/\\9x rw - ext4 /dev/z rw\n");
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].mountPoint, "/mnt/a\tb\\c d");
    EXPECT_EQ(mounts[0].source, "/dev/x y");
    EXPECT_EQ(mounts[0].device, "8:1");
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/\\9x"); // not an escape: kept as written
}

TEST(VolumesTest, MalformedLinesAreSkipped) {
    const std::vector<const char*> lines = {
        "",
        "garbage",
        "1 0 8:1 / / rw ext4 /dev/sda1 rw",  // no separator
        "1 0 8:1 / / rw - ext4",             // nothing after the type
        "1 0 8:1 / - rw ext4 /dev/sda1 rw",  // separator too early
        "1 0 8:1 / relative rw - ext4 a rw", // not an absolute path
        "- - - - - - - - -",
        "\\\\\\\\ \\",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(VolumesOf(ParseMountInfo(line), {}).empty());
    }
}

TEST(VolumesTest, OptionalFieldsAndTrailingTextAreAccepted) {
    const auto mounts =
        ParseMountInfo("9 1 8:1 / /x rw shared:1 master:2 unbindable - btrfs /dev/sda1 rw,ssd");
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].fsType, "btrfs");
    EXPECT_EQ(mounts[0].source, "/dev/sda1");
}

TEST(VolumesTest, VolumeHoldingTakesTheLongestFolderPrefix) {
    const std::vector<Volume> volumes = {
        {"/", "/", VolumeType::Fixed},
        {"/home", "/home", VolumeType::Fixed},
        {"/home/ana/net", "/home/ana/net", VolumeType::Remote},
    };
    const std::vector<std::pair<const char*, int>> cases = {
        {"/", 0},         {"/etc", 0},          {"/home", 1},           {"/home/ana", 1},
        {"/homework", 0}, {"/home/ana/net", 2}, {"/home/ana/net/x", 2}, {"/home/ana/network", 1},
    };
    for (const auto& [path, index] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(VolumeHolding(volumes, path), index);
    }
    EXPECT_EQ(VolumeHolding({}, "/"), -1);
    EXPECT_EQ(VolumeHolding({{"/home", "/home", VolumeType::Fixed}}, "/etc"), -1);
}

TEST(VolumesTest, ThisSystemListsTheRootFolderOnce) {
    const auto volumes = MountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes[0].mountPoint, "/");
    for (const Volume& volume : volumes) {
        for (const std::string tree : {"/proc", "/sys"}) {
            EXPECT_FALSE(volume.mountPoint == tree || volume.mountPoint.starts_with(tree + "/"))
                << volume.mountPoint;
        }
    }
}

} // namespace
} // namespace quarnel::platform
