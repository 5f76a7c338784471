#pragma once
// Arena: the rectangle of the fight, centred on the world origin, 5 wide for
// 4 high. It places the four walls that bound it, answers whether a point
// lies in one of the named regions (beast brains choose attacks by where the
// avatar stands) and tells listeners when it has been sized.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace DM {

// The regions of Arena::IsPointInArea.
enum class ArenaArea : int32_t {
    Anywhere = 0,
    Inside = 1,         // edges count as inside
    Outside = 2,        // the exact complement of Inside
    InsideCenter = 3,   // the central rectangle of half the width and height
    OutsideCenter = 4,  // the exact complement of InsideCenter
    // The triangles cut by the arena's diagonals, extended beyond it; a point
    // on a diagonal belongs to the top or bottom wedge, the origin to the top.
    TopWedge = 5,
    RightWedge = 6,
    BottomWedge = 7,
    LeftWedge = 8,
    // Points on an axis belong to the top or right half.
    TopHalf = 9,
    RightHalf = 10,
    BottomHalf = 11,
    LeftHalf = 12,
};

class Arena : public Engine::MonoBehaviour {
    ENGINE_TYPE(Arena, MonoBehaviour)
public:
    // Width over height.
    static constexpr float kAspect = 1.25f;
    // How far each wall's centre lies beyond its edge (half its thickness).
    static constexpr float kWallOffset = 1000.0f;
    static constexpr float kWallThickness = 2000.0f;
    // How much longer than its side a wall is (it passes each corner by half).
    static constexpr float kWallOverhang = 4000.0f;

    Arena() = default;

    // Raised at the end of SetArenaSize.
    Engine::Action<> onArenaSetup;

    // Collision: the walls, designer-set.
    Engine::Ref<Engine::Transform> topWall;
    Engine::Ref<Engine::Transform> bottomWall;
    Engine::Ref<Engine::Transform> leftWall;
    Engine::Ref<Engine::Transform> rightWall;

    // The arena's width; 0 until a fight sizes it.
    float size() const { return size_; }
    void size(float value) { size_ = value; }

    float width() const { return size_; }
    float height() const { return size_ / kAspect; }
    float left() const { return -width() / 2.0f; }
    float right() const { return width() / 2.0f; }
    float top() const { return height() / 2.0f; }
    float bottom() const { return -height() / 2.0f; }
    // From (left, bottom) to (right, top): a positive height.
    Engine::Rect bounds() const;

    // (width, width / 1.25).
    static Engine::Vector2 GetArenaDimensions(float width);

    // Sizes the arena, places the walls (top, bottom, left, right) and raises
    // onArenaSetup. A missing wall stops it there (NullReferenceException):
    // the walls before it are placed and nothing is raised.
    void SetArenaSize(float width);

    // Whether the point lies in the region; false for a value outside the enumeration.
    bool IsPointInArea(ArenaArea area, Engine::Vector2 point) const;

private:
    float size_ = 0.0f;
};

} // namespace DM
