// SPDX-License-Identifier: MIT
#include "imaging/FileReplacement.h"

#include "imaging/Exceptions.h"
#include "imaging/Stream.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace quarnel {

namespace {

// The signals that would stop the program part way through putting the new content in place are
// held back until it is there, or not there at all; they take effect afterwards. A write beyond
// the file size limit then fails with EFBIG, which is reported, instead of killing the program
// with SIGXFSZ.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ}) {
            sigaddset(&held, signal);
        }
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~HeldSignals() {
        // The size limit was reported as the write's failure: its signal has done its work.
        sigset_t pending;
        if (!sigismember(&previous_, SIGXFSZ) && sigpending(&pending) == 0 &&
            sigismember(&pending, SIGXFSZ) == 1) {
            sigset_t sizeLimit;
            sigemptyset(&sizeLimit);
            sigaddset(&sizeLimit, SIGXFSZ);
            const timespec now{};
            sigtimedwait(&sizeLimit, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_{};
};

// Writes everything at the start of the file; the system's error code, or 0.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, bool positioned) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = positioned ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                static_cast<off_t>(done))
                                     : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The old file's owner where the program may set it, otherwise its group where it may; then its
// permissions (changing the owner clears the set-user-ID and set-group-ID bits). Only what differs
// is changed: a new file usually has them already, and each change is a write to the disk.
int KeepOwnerAndPermissions(int fd, const struct stat& old) {
    struct stat created {};
    if (::fstat(fd, &created) != 0) {
        return errno;
    }
    if (created.st_uid != old.st_uid || created.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not allowed: the file is the program's own, as any new file would be.
        }
        created.st_mode = 0; // whatever the change left
    }
    const mode_t permissions = old.st_mode & 07777;
    if ((created.st_mode & 07777) != permissions && ::fchmod(fd, permissions) != 0) {
        return errno;
    }
    return 0;
}

void Empty(int fd) {
    while (::ftruncate(fd, 0) != 0 && errno == EINTR) {
    }
}

// The folder refuses to hold a new file, though the file in it may be writable.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A new file in a folder that is named only once complete, so that nothing is left behind by a
// failure or by the program being killed: unnamed (O_TMPFILE) where the file system has them,
// otherwise a hidden name that a failure removes.
class NewFile {
public:
    // The permissions asked for are what the umask leaves of them.
    NewFile(const std::string& folder, mode_t permissions) : folder_(folder) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
        if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            name_ = folder + ".quarnel-XXXXXX";
            fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
            if (fd_ < 0) {
                name_.clear();
            }
        }
        error_ = fd_ < 0 ? errno : 0;
    }
    ~NewFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!name_.empty()) {
            ::unlink(name_.c_str());
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Descriptor() const { return fd_; }
    // Why there is no new file; 0 when there is one.
    int Error() const { return error_; }

    // Takes the place of the file at target, in one step; the system's error code, or 0.
    int Replace(const std::string& target) {
        if (name_.empty()) {
            if (const int error = GiveName()) {
                return error;
            }
        }
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        name_.clear();
        return 0;
    }

private:
    // An unnamed file is linked under a hidden name first: a name cannot be linked over.
    int GiveName() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (unsigned attempt = 0;; ++attempt) {
            std::string name =
                folder_ + ".quarnel-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = std::move(name);
                return 0;
            }
            if (errno != EEXIST || attempt == 100) {
                return errno;
            }
        }
    }

    std::string folder_;
    std::string name_; // while the file has a name of its own
    int fd_ = -1;
    int error_ = 0;
};

// The file that was opened, through symbolic links, with the folder that holds it ("/" included):
// one system call where /proc names open files, one for each part of the name otherwise.
struct ResolvedPath {
    std::string File;
    std::string Folder;
};

bool Resolve(int fd, const std::string& fileName, ResolvedPath& resolved) {
    char path[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(self.c_str(), path, sizeof path);
    if (length > 0 && length < static_cast<ssize_t>(sizeof path) && path[0] == '/') {
        resolved.File.assign(path, static_cast<std::size_t>(length));
    } else if (::realpath(fileName.c_str(), path) != nullptr) {
        resolved.File = path;
    } else {
        return false;
    }
    resolved.Folder = resolved.File.substr(0, resolved.File.rfind('/') + 1);
    return true;
}

} // namespace

TFileReplacement::TFileReplacement(const std::string& fileName) : fileName_(fileName) {
    // Not emptied: the old content stays until the new one is complete.
    fd_ = OpenForWriting(fileName, 0, info_);
    if (fd_ < 0) {
        throw CreateError(fileName, errno);
    }
}

TFileReplacement::~TFileReplacement() {
    ::close(fd_);
}

void TFileReplacement::Write(std::span<const std::uint8_t> bytes) {
    if (!S_ISREG(info_.st_mode)) {
        // A pipe may wait for its reader as long as it likes; the user can still stop it.
        WriteInPlace(bytes);
        return;
    }
    const HeldSignals held;
    // Replacing a file with other names would part it from them. An empty file, such as the one
    // just created for this save, has nothing to lose: writing it in place spares a small
    // picture's save the new file and the rename, which would be most of its cost.
    if (info_.st_nlink > 1 || info_.st_size == 0 || !WriteBeside(bytes)) {
        WriteInPlace(bytes);
    }
}

bool TFileReplacement::WriteBeside(std::span<const std::uint8_t> bytes) {
    ResolvedPath target;
    if (!Resolve(fd_, fileName_, target)) {
        return false;
    }
    NewFile file(target.Folder, info_.st_mode & 0777);
    if (file.Descriptor() < 0) {
        if (FolderRefuses(file.Error())) {
            return false;
        }
        throw WriteError(fileName_, file.Error());
    }
    int error = KeepOwnerAndPermissions(file.Descriptor(), info_);
    if (error == 0) {
        error = WriteAll(file.Descriptor(), bytes, true);
    }
    if (error == 0) {
        error = file.Replace(target.File);
    }
    if (error != 0) {
        throw WriteError(fileName_, error);
    }
    return true;
}

void TFileReplacement::WriteInPlace(std::span<const std::uint8_t> bytes) {
    const bool regular = S_ISREG(info_.st_mode);
    int error = regular && ::ftruncate(fd_, 0) != 0 ? errno : 0;
    if (error == 0) {
        error = WriteAll(fd_, bytes, regular);
    }
    if (error != 0) {
        // No broken picture is left behind: the file stays, but empty.
        if (regular) {
            Empty(fd_);
        }
        throw WriteError(fileName_, error);
    }
}

} // namespace quarnel
