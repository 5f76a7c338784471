// ToggleButtonGroup: the grid map (nearest neighbours from the toggles'
// on-screen rectangles) and the movement of a focused Grid group.
#include <array>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

using namespace Engine;

// The sideways offset outranks the distance: a candidate at offset 0 and distance 300 beats an
// entry at offset 5 and distance 50. Distance decides only between approximately equal offsets,
// and an exact tie keeps the entry already held.
bool DirData::IsCloser(float candidateDistance, float candidateOffset) const {
    if (candidateOffset < offset) return true;
    return Mathf::Approximately(candidateOffset, offset) && candidateDistance < distance;
}

// Averages the four world corners, so a RectTransform yields the middle of its rectangle wherever
// its pivot lies; a plain transform yields its position. The toggle must not be null.
Vector2 ToggleButtonGroup::GetCenter(const Ref<Toggle>& toggle) {
    Transform* transform = toggle->transform();
    if (auto* rect = dynamic_cast<RectTransform*>(transform)) {
        std::array<Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        const Vector3 sum = corners[0] + corners[1] + corners[2] + corners[3];
        return Vector2(sum.x / 4.0f, sum.y / 4.0f);
    }
    const Vector3 position = transform->position();
    return Vector2(position.x, position.y);
}

// Compares each active toggle with every other active one, so the work grows with the square of
// the count. Positions are read only here, so toggles that move, appear or vanish later need a new
// build. Validity is not tested: a toggle that is not interactable still gets neighbours, and
// GetValidIndex walks through it.
void ToggleButtonGroup::BuildGridMap() {
    if (skipNextUpdate)
        Debug::LogError("ToggleButtonGroup: '" + name() + "' builds its grid map before its first update.", this);
    if (!sortedToggles) BuildSortedToggleList({});

    const List<Ref<Toggle>>& toggles = *sortedToggles;
    const int32_t count = toggles.Count();
    navigationMaps = List<std::shared_ptr<NavigationMap>>();
    // Null and inactive toggles get a map too, so that navigationMaps[i] always belongs to toggle
    // i.
    for (int32_t i = 0; i < count; ++i) navigationMaps.Add(std::make_shared<NavigationMap>(i));

    const auto offer = [](DirData& entry, int32_t k, float distance, float offset) {
        if (!entry.IsCloser(distance, offset)) return;
        entry.index = k;
        entry.distance = distance;
        entry.offset = offset;
    };
    for (int32_t j = 0; j < count; ++j) {
        const Ref<Toggle>& tj = toggles[j];
        if (!tj || !tj->gameObject()->activeInHierarchy()) continue;
        const Vector2 cj = GetCenter(tj);
        NavigationMap& map = *navigationMaps[j];
        for (int32_t k = 0; k < count; ++k) {
            if (k == j) continue;
            const Ref<Toggle>& tk = toggles[k];
            if (!tk || !tk->gameObject()->activeInHierarchy()) continue;
            const Vector2 ck = GetCenter(tk);
            const float dx = ck.x - cj.x;
            const float dy = ck.y - cj.y;
            if (dx == 0.0f && dy == 0.0f) {
                Debug::LogError("ToggleButtonGroup: the toggles '" + tj->name() + "' and '" + tk->name() +
                                "' share one centre; neither is the other's grid neighbour.");
            }
            // A diagonal neighbour is offered on both axes: with tj at (0, 0) and tk at (100, 40),
            // right is offered distance 100 and offset 40, up is offered distance 40 and offset
            // 100.
            if (ck.x > cj.x) offer(map.right, k, dx, std::fabs(dy));
            else if (ck.x < cj.x) offer(map.left, k, -dx, std::fabs(dy));
            if (ck.y > cj.y) offer(map.up, k, dy, std::fabs(dx));
            else if (ck.y < cj.y) offer(map.down, k, -dy, std::fabs(dx));
        }
    }
}

// An invalid toggle serves as a stepping stone: with 0, 1 and 2 in a row and 1 not valid, the walk
// right from 0 reaches 1, follows the right entry of 1 and returns 2. An index outside the list
// ends the walk with -1.
int32_t ToggleButtonGroup::GetValidIndex(DirData NavigationMap::*next) const {
    const int32_t toggleCount = sortedToggles ? sortedToggles->Count() : 0;
    int32_t position = selectedIndex;
    // Each step moves strictly one way on screen; the bound only guards a stale map.
    for (int32_t steps = 0; steps <= navigationMaps.Count(); ++steps) {
        if (position < 0 || position >= navigationMaps.Count() || !navigationMaps[position]) return -1;
        position = ((*navigationMaps[position]).*next).index;
        if (position < 0 || position >= toggleCount) return -1;
        if (IsValidToggle((*sortedToggles)[position])) return position;
    }
    return -1;
}

void ToggleButtonGroup::HandleGridInput() {
    KelmoInput* input = KelmoInput::I.get();
    if (!input) return;
    const int32_t toggleCount = sortedToggles ? sortedToggles->Count() : 0;
    // A mismatch is only logged; GetValidIndex checks positions against both sizes, so a stale map
    // cannot make it read out of range.
    if (toggleCount != navigationMaps.Count())
        Debug::LogError("ToggleButtonGroup: the grid map no longer matches the toggle list; rebuild it.");

    if (input->IsRightButtonRepeating(context)) {
        const int32_t i = GetValidIndex(&NavigationMap::right);
        if (i == -1) {
            // No valid toggle lies that way, so the linked group is tried; the grid itself does
            // not wrap. The event follows whether or not there is a link.
            if (navigation.right) NavigateToGroup(navigation.right);
            onNavigateRight.Invoke();
        } else {
            SelectToggle(i);
        }
    } else if (input->IsLeftButtonRepeating(context)) {
        const int32_t i = GetValidIndex(&NavigationMap::left);
        if (i == -1) {
            if (navigation.left) NavigateToGroup(navigation.left);
            onNavigateLeft.Invoke();
        } else {
            SelectToggle(i);
        }
    }

    if (input->IsUpButtonRepeating(context)) {
        const int32_t i = GetValidIndex(&NavigationMap::up);
        if (i != -1) {
            SelectToggle(i);
            return;
        }
        if (navigation.up) NavigateToGroup(navigation.up);
        onNavigateUp.Invoke();
    } else if (input->IsDownButtonRepeating(context)) {
        const int32_t i = GetValidIndex(&NavigationMap::down);
        if (i != -1) {
            SelectToggle(i);
            return;
        }
        if (navigation.down) NavigateToGroup(navigation.down);
        onNavigateDown.Invoke();
    }
}

} // namespace Kelmo
