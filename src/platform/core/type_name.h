#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable class name of a type, without namespaces ("GamePlayHandler").
std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine
