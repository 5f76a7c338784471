#pragma once
// SortingLayer: the project's sorting layers, drawn in list order (a layer's
// value is its place in the list). "Default" always exists and has id 0;
// every other layer gets an id the first time its name is configured, kept
// for the rest of the run so ids stored in objects stay valid.
#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

class SortingLayer {
public:
    SortingLayer() = default;

    int32_t id() const noexcept { return id_; }
    const String& name() const noexcept { return name_; }
    int32_t value() const noexcept { return value_; }

    // Every layer, in drawing order.
    static std::vector<SortingLayer> layers();
    // 0 (Default) for a name that is not a layer.
    static int32_t NameToID(const String& name);
    // Null for an id that is not a layer.
    static String IDToName(int32_t id);
    static bool IsValid(int32_t id);
    // The layer's place in the drawing order; 0 for unknown names and ids.
    static int32_t GetLayerValueFromName(const String& name);
    static int32_t GetLayerValueFromID(int32_t id);

    // Project settings (the runner's configuration and tests): the layers in
    // drawing order. "Default" is placed first when the list leaves it out;
    // empty, null and repeated names are an ArgumentException.
    static void SetLayers(const std::vector<String>& names);
    // Back to the single Default layer.
    static void Reset();

private:
    SortingLayer(int32_t id, String name, int32_t value) : id_(id), name_(std::move(name)), value_(value) {}

    int32_t id_ = 0;
    String name_;
    int32_t value_ = 0;
};

} // namespace Engine
