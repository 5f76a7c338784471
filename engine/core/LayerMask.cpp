/*
 * Keeps one process-wide table of layer names, indexed by layer number, and turns names into
 * indices and bit masks. Lookups and changes go through the same function-local table, which is
 * filled with the built-in names on first use. An unnamed layer holds an empty string, not null,
 * and an empty name is never looked up.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

std::array<String, LayerMask::kLayerCount> BuiltInNames() {
    std::array<String, LayerMask::kLayerCount> names;
    for (auto& n : names) n = String(std::string());
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<String, LayerMask::kLayerCount>& Names() {
    static std::array<String, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

} // namespace

int32_t LayerMask::NameToLayer(const String& layerName) {
    if (String::IsNullOrEmpty(layerName)) return -1;
    const auto& names = Names();
    // The scan runs upward, so when two layers share a name the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

String LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return String(std::string());
    return Names()[layer];
}

int32_t LayerMask::GetMask(std::initializer_list<String> layerNames) {
    int32_t mask = 0;
    for (const String& name : layerNames) {
        if (name.IsNull()) throw ArgumentNullException("LayerMask.GetMask: a layer name is null.");
        int32_t layer = NameToLayer(name);
        // The shift is unsigned so that layer 31 can set the top bit. "Default" and "UI" give 1 |
        // 32 = 33.
        if (layer != -1) mask |= static_cast<int32_t>(1u << layer);
    }
    return mask;
}

int32_t LayerMask::GetMask(const std::vector<String>& layerNames) {
    int32_t mask = 0;
    for (const String& name : layerNames) mask |= GetMask({name});
    return mask;
}

void LayerMask::SetLayerName(int32_t layer, const String& name) {
    if (layer < 0 || layer >= kLayerCount)
        throw ArgumentOutOfRangeException("Layer index must be between 0 and 31.");
    Names()[layer] = name.IsNull() ? String(std::string()) : name;
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

} // namespace Engine
