#pragma once
// NavigationMap: a button's nearest neighbours to the left, right, up and
// down, found by screen position. Build makes one map per button of a list;
// the lists that own the buttons keep the result for their users and read
// none of it themselves.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/battle/fight/DirData.h"

namespace Engine {
class Object;
class Selectable;
} // namespace Engine

namespace DM {

class NavigationMap {
public:
    int32_t index = -1;
    DirData left;
    DirData right;
    DirData up;
    DirData down;

    NavigationMap() = default;
    explicit NavigationMap(int32_t index) : index(index) {}

    // One map per entry of `buttons`, in order. Only buttons whose objects
    // are active in the hierarchy take part, as owners or as neighbours. Two
    // buttons on the same spot log an error (context: `owner`) and are still
    // compared. A null entry is an error of the caller (NullReferenceException).
    static std::vector<NavigationMap> Build(const std::vector<Engine::Ref<Engine::Selectable>>& buttons,
                                            const Engine::Object* owner);
};

} // namespace DM
