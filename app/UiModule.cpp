#include "app/UiModule.h"

#include "imaging/Exceptions.h"
#include "platform/Display.h"
#include "platform/ProgramInfo.h"
#include "ui/Module.h"

#include <cstdlib>
#include <dlfcn.h>

namespace quarnel {

namespace {

constexpr const char* kModuleName = "libquarnel_ui.so";

// In the program's library folder, in the build tree as once installed.
void* LoadModule(std::string& error) {
    const std::string path =
        platform::ProgramFolder() + "/" QUARNEL_LIBDIR_FROM_BINDIR "/" + kModuleName;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : path;
    }
    return module;
}

template <class Function> Function* Entry(void* module, const char* name) {
    return reinterpret_cast<Function*>(dlsym(module, name));
}

} // namespace

int RunInteractive(int argc, char** argv) {
    // Without a display Qt would abort; a platform named by the user is Qt's to judge.
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if ((platformName == nullptr || *platformName == '\0') && !platform::DisplayReachable()) {
        throw Exception("No display to open the window on");
    }
    std::string error;
    void* module = LoadModule(error);
    auto* run = module != nullptr
                    ? Entry<decltype(QuarnelRunInteractive)>(module, "QuarnelRunInteractive")
                    : nullptr;
    if (run == nullptr) {
        throw Exception("Cannot load the user interface: " + error);
    }
    return run(argc, argv);
}

void ShowFailureBox(const std::string& title, const std::string& text) {
    std::string ignored;
    if (void* module = LoadModule(ignored)) {
        if (auto* show = Entry<decltype(QuarnelShowFailureBox)>(module, "QuarnelShowFailureBox")) {
            show(title.c_str(), text.c_str());
        }
    }
}

} // namespace quarnel
