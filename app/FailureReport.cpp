// SPDX-License-Identifier: MIT
#include "app/FailureReport.h"

#include "imaging/Exceptions.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <typeinfo>

namespace quarnel {

namespace {

// A foreign exception is named by its C++ type, such as "std::length_error".
std::string TypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

struct Module {
    std::string FileName;
    std::uintptr_t Offset;
};

// The loaded file that holds the address: the program or one of its libraries.
std::optional<Module> ModuleOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) {
        return std::nullopt;
    }
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(address) -
                                  reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // The loader knows the program itself by the first item it was started with.
    Dl_info own{};
    const bool program = dladdr(reinterpret_cast<const void*>(&ModuleOf), &own) != 0 &&
                         own.dli_fbase == info.dli_fbase;
    std::error_code error;
    const std::filesystem::path path =
        program ? std::filesystem::read_symlink("/proc/self/exe", error) : info.dli_fname;
    return Module{path.filename().string(), offset};
}

} // namespace

Failure CurrentFailure() {
    try {
        throw;
    } catch (const Exception& e) {
        return {e.ClassName(), e.Address(), e.Message()};
    } catch (const std::bad_alloc&) {
        return {"EOutOfMemory", nullptr, messages::kOutOfMemory};
    } catch (const std::exception& e) {
        return {TypeName(typeid(e)), nullptr, e.what()};
    } catch (...) {
        return {"Exception", nullptr, ""};
    }
}

std::uint32_t CodeOffset(const void* address) {
    const std::optional<Module> module = ModuleOf(address);
    return module ? static_cast<std::uint32_t>(module->Offset) : 0;
}

std::string CodeLocation(const void* address) {
    const std::optional<Module> module = ModuleOf(address);
    if (!module) {
        return {};
    }
    char offset[19];
    std::snprintf(offset, sizeof offset, "%" PRIxPTR, module->Offset);
    return module->FileName + "+0x" + offset;
}

std::string FormatFailureReport(const Failure& failure, const std::string& moduleName) {
    char offset[9];
    std::snprintf(offset, sizeof offset, "%08X", CodeOffset(failure.Address));
    const bool fullStop = !failure.Message.empty() && failure.Message.back() != '.';
    return "Exception " + failure.Kind + " in module " + moduleName + " at " + offset + ".\n" +
           failure.Message + (fullStop ? "." : "");
}

} // namespace quarnel
