/*
 * Matches each active button against the other active ones and keeps, for each of the four
 * directions, the candidate that DirData::IsCloser prefers. The work grows with the square of the
 * number of buttons.
 */
#include "game/battle/fight/NavigationMap.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Selectable.h"

namespace DM {

namespace {
// Replaces all three values together, so the next candidate is measured against the button now
// held in index.
void Offer(DirData& dir, int32_t candidate, float along, float across) {
    if (!dir.IsCloser(along, across)) return;
    dir.index = candidate;
    dir.along = along;
    dir.across = across;
}
} // namespace

std::vector<NavigationMap> NavigationMap::Build(const std::vector<Engine::Ref<Engine::Selectable>>& buttons,
                                                const Engine::Object* owner) {
    const int32_t count = static_cast<int32_t>(buttons.size());
    std::vector<NavigationMap> maps;
    maps.reserve(buttons.size());
    // Inactive buttons get a map too, which keeps positions in the result equal to positions in
    // the input.
    for (int32_t i = 0; i < count; ++i) maps.emplace_back(i);

    for (int32_t k = 0; k < count; ++k) {
        const Engine::Ref<Engine::Selectable>& from = buttons[static_cast<size_t>(k)];
        if (!from->gameObject()->activeInHierarchy()) continue;
        const Engine::Vector3 c = from->transform()->position();
        NavigationMap& map = maps[static_cast<size_t>(k)];
        for (int32_t j = 0; j < count; ++j) {
            if (j == k) continue;
            const Engine::Ref<Engine::Selectable>& to = buttons[static_cast<size_t>(j)];
            if (!to->gameObject()->activeInHierarchy()) continue;
            const Engine::Vector3 g = to->transform()->position();
            const float dx = g.x - c.x;
            const float dy = g.y - c.y;
            // Such a pair fails all four comparisons below, so neither becomes the other's
            // neighbour. It is logged twice, once from each side.
            if (dx == 0.0f && dy == 0.0f)
                Engine::Debug::LogError("Buttons '" + from->name() + "' and '" + to->name() +
                                            "' sit on the same spot; the grid map cannot tell them apart.",
                                        owner);
            // One button can serve two directions: seen from (0, 0), a button at (30, -10) is
            // offered to right with along 30 and across 10, and to down with along 10 and across
            // 30.
            const float acrossH = std::fabs(dy);
            if (g.x > c.x) Offer(map.right, j, dx, acrossH);
            else if (g.x < c.x) Offer(map.left, j, -dx, acrossH);
            const float acrossV = std::fabs(dx);
            if (g.y > c.y) Offer(map.up, j, dy, acrossV);
            else if (g.y < c.y) Offer(map.down, j, -dy, acrossV);
        }
    }
    return maps;
}

} // namespace DM
