/*
 * Keeps a material's properties in two flat name-value lists, one for colours and one for floats,
 * searched from the front by exact name. Both setters go through SetProperty, which updates or
 * appends, so a name occurs once per list, and then raise the version.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
auto FindProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}
template <class T>
auto FindProperty(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

template <class T>
void SetProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    auto it = FindProperty(list, name);
    if (it != list.end())
        it->second = value;
    else
        list.emplace_back(std::string(name), value);
}

}  // namespace

Material::Material() : Material("Default") {}

Material::Material(std::string name_, Color color, bool lit_, BlendMode blend_)
    : name(std::move(name_)), lit(lit_), blend(blend_) {
    // Added directly rather than through SetColor, so a new material starts at version 0.
    colors_.emplace_back(std::string(kColor), color);
}

Color Material::GetColor(std::string_view property) const {
    auto it = FindProperty(colors_, property);
    // Clear can also be a stored value; HasColor tells that from a missing property.
    return it == colors_.end() ? Color::Clear() : it->second;
}

void Material::SetColor(std::string_view property, Color color) {
    SetProperty(colors_, property, color);
    // Rises even when the value written equals the old one.
    ++version_;
}

bool Material::HasColor(std::string_view property) const {
    return FindProperty(colors_, property) != colors_.end();
}

float Material::GetFloat(std::string_view property) const {
    auto it = FindProperty(floats_, property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    SetProperty(floats_, property, value);
    ++version_;
}

bool Material::HasFloat(std::string_view property) const {
    return FindProperty(floats_, property) != floats_.end();
}

}  // namespace engine
