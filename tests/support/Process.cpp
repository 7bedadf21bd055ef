// SPDX-License-Identifier: MIT
#include "tests/support/Process.h"

#include "tests/support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quarnel::test {

namespace {

std::vector<std::string> ChildEnvironment(const ProgramSetting& setting) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string variable = *v;
        if (!setting.Environment.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    for (const auto& [name, value] : setting.Environment) {
        if (value) {
            variables.push_back(name + "=" + *value);
        }
    }
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The child inherits the limit; a write past it raises SIGXFSZ, at its default action as in any
// shell. The parent writes nothing while the limit is in force.
class FileSizeLimitForChild {
public:
    explicit FileSizeLimitForChild(const std::optional<std::uint64_t>& limit) : active_(limit) {
        if (active_) {
            getrlimit(RLIMIT_FSIZE, &saved_);
            const rlimit limited{*limit, saved_.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limited);
        }
    }
    ~FileSizeLimitForChild() {
        if (active_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
        }
    }
    FileSizeLimitForChild(const FileSizeLimitForChild&) = delete;
    FileSizeLimitForChild& operator=(const FileSizeLimitForChild&) = delete;

private:
    bool active_;
    rlimit saved_{};
};

// A pseudo-terminal whose other end the child writes to.
class Terminal {
public:
    Terminal() : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        name_ = ptsname(master_);
    }
    ~Terminal() { close(master_); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& Name() const { return name_; }
    // What the child wrote, once it has ended.
    std::string Written() const {
        std::string text;
        char buffer[4096];
        for (;;) {
            pollfd waiting{master_, POLLIN, 0};
            const ssize_t n =
                poll(&waiting, 1, 0) == 1 ? read(master_, buffer, sizeof buffer) : ssize_t{0};
            if (n <= 0) {
                return text;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int master_;
    std::string name_;
};

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// Starts the child with its standard output and error going to the files named.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const ProgramSetting& setting, const std::string& output, const std::string& errors,
            const Terminal* terminal) {
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = ChildEnvironment(setting);
    std::vector<char*> argv = Pointers(argvTexts);
    std::vector<char*> envp = Pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2,
                                     terminal ? terminal->Name().c_str() : errors.c_str(),
                                     terminal ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT, 0600);
    if (!setting.Folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, setting.Folder.c_str());
    }
    // Whatever the test program ignores, the child starts with every signal at its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    int failed = 0;
    {
        const FileSizeLimitForChild limit(setting.FileSizeLimit);
        failed =
            posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    return child;
}

} // namespace

ProgramRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramSetting& setting) {
    TempDir capture;
    const std::string output = capture.File("stdout");
    const std::string errors = capture.File("stderr");
    std::optional<Terminal> terminal;
    if (setting.ErrorsOnTerminal) {
        terminal.emplace();
    }
    const pid_t child =
        Spawn(program, arguments, setting, output, errors, terminal ? &*terminal : nullptr);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(output),
            terminal ? terminal->Written() : ReadText(errors)};
}

pid_t StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ProgramSetting& setting) {
    return Spawn(program, arguments, setting, "/dev/null", "/dev/null", nullptr);
}

} // namespace quarnel::test
