/*
 * Turns a type_info into a short class name: demangles it, keeping the raw name if that fails,
 * then cuts everything up to the last "::" before any template arguments.
 */
#include "platform/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces, but not the ones inside template arguments.
    size_t angle = name.find('<');
    // Searching back from the first "<" turns "a::Box<b::C>" into "Box<b::C>".
    size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
