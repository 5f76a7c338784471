#pragma once
// A 32-bit mask of layers, and the registry of layer names (32 layers; the
// engine's built-in names by default, content may name the others).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t mask) : m_Mask(mask) {}
    constexpr operator int32_t() const { return m_Mask; }

    int32_t value() const { return m_Mask; }
    void value(int32_t mask) { m_Mask = mask; }

    // The layer index of a name, -1 when no layer has it.
    static int32_t NameToLayer(const String& layerName);
    // The name of a layer, "" when it has none or is out of range.
    static String LayerToName(int32_t layer);
    // The mask of the named layers; unknown names add nothing. Null throws.
    static int32_t GetMask(std::initializer_list<String> layerNames);
    static int32_t GetMask(const std::vector<String>& layerNames);
    template <class... Names>
    static int32_t GetMask(const Names&... names) {
        return GetMask(std::initializer_list<String>{String(names)...});
    }

    // Content set-up: names a layer (0..31); an empty or null name clears it.
    static void SetLayerName(int32_t layer, const String& name);
    // Back to the built-in names only.
    static void ResetLayerNames();

    int32_t m_Mask = 0;
};

} // namespace Engine
