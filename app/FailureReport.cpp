#include "app/FailureReport.h"

#include "imaging/Exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <new>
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
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) {
        return 0;
    }
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) -
                                      reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

std::string FormatFailureReport(const Failure& failure, const std::string& moduleName) {
    char offset[9];
    std::snprintf(offset, sizeof offset, "%08X", CodeOffset(failure.Address));
    const bool fullStop = !failure.Message.empty() && failure.Message.back() != '.';
    return "Exception " + failure.Kind + " in module " + moduleName + " at " + offset + ".\n" +
           failure.Message + (fullStop ? "." : "");
}

} // namespace quarnel
