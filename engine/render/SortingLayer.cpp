/*
 * Maintains the list of sorting layers and the ids of their names. Lookups scan the current order,
 * where a position is a layer's value, while ids also remembers names that have left the list.
 * SetLayers is the one place that changes either, and Reset goes through it.
 */
#include "engine/render/SortingLayer.h"

#include <unordered_map>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

struct Layers {
    std::vector<std::pair<int32_t, String>> order{{0, String("Default")}};
    std::unordered_map<std::string, int32_t> ids{{"Default", 0}};
    int32_t nextId = 1;

    static Layers& Get() {
        static Layers layers;
        return layers;
    }

    int32_t IndexOfId(int32_t id) const {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i].first == id) return static_cast<int32_t>(i);
        }
        // -1 keeps "not found" apart from index 0, so callers pick their own fallback: IDToName
        // gives null, the value lookups give 0.
        return -1;
    }
    int32_t IndexOfName(const String& name) const {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i].second == name) return static_cast<int32_t>(i);
        }
        return -1;
    }
};

} // namespace

std::vector<SortingLayer> SortingLayer::layers() {
    std::vector<SortingLayer> out;
    const Layers& l = Layers::Get();
    for (std::size_t i = 0; i < l.order.size(); ++i) {
        out.push_back(SortingLayer(l.order[i].first, l.order[i].second, static_cast<int32_t>(i)));
    }
    return out;
}

int32_t SortingLayer::NameToID(const String& name) {
    const Layers& l = Layers::Get();
    int32_t index = l.IndexOfName(name);
    return index < 0 ? 0 : l.order[static_cast<std::size_t>(index)].first;
}

String SortingLayer::IDToName(int32_t id) {
    const Layers& l = Layers::Get();
    int32_t index = l.IndexOfId(id);
    return index < 0 ? String() : l.order[static_cast<std::size_t>(index)].second;
}

bool SortingLayer::IsValid(int32_t id) { return Layers::Get().IndexOfId(id) >= 0; }

int32_t SortingLayer::GetLayerValueFromName(const String& name) {
    int32_t index = Layers::Get().IndexOfName(name);
    return index < 0 ? 0 : index;
}

int32_t SortingLayer::GetLayerValueFromID(int32_t id) {
    int32_t index = Layers::Get().IndexOfId(id);
    return index < 0 ? 0 : index;
}

void SortingLayer::SetLayers(const std::vector<String>& names) {
    Layers& l = Layers::Get();
    std::vector<String> list;
    // Names are checked into a separate list first, so a rejected list leaves the current layers
    // and ids untouched.
    for (const String& n : names) {
        if (String::IsNullOrEmpty(n)) throw ArgumentException("A sorting layer needs a name.");
        for (const String& seen : list) {
            if (seen == n) throw ArgumentException("The sorting layer '" + n + "' is listed twice.");
        }
        list.push_back(n);
    }
    bool hasDefault = false;
    for (const String& n : list) hasDefault = hasDefault || n == String("Default");
    if (!hasDefault) list.insert(list.begin(), String("Default"));

    std::vector<std::pair<int32_t, String>> order;
    for (const String& n : list) {
        auto it = l.ids.find(n.str());
        // nextId advances only for a name not seen before. From the start, {Back, Front} gives
        // Default 0, Back 1, Front 2; a later {Front, Default} leaves Front with id 2 but value 0,
        // and Back's id 1 waits for its return.
        if (it == l.ids.end()) it = l.ids.emplace(n.str(), l.nextId++).first;
        order.emplace_back(it->second, n);
    }
    l.order = std::move(order);
}

// ids and nextId survive this, so a name configured again afterwards has its former id.
void SortingLayer::Reset() { SetLayers({}); }

} // namespace Engine
