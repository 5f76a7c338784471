/*
 * Derives the whole fight rectangle from one stored width: height, edges, wall positions and the
 * central region all follow from it and the fixed aspect. SetArenaSize stores the width, moves the
 * walls and then notifies listeners, while the plain size setter does only the first. Region tests
 * read the current width at each call, and the wedges and halves do not depend on it.
 */
#include "game/battle/fight/Arena.h"

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace DM {

using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(Arena, "DM") {
    type.Field("topWall", &Arena::topWall);
    type.Field("bottomWall", &Arena::bottomWall);
    type.Field("leftWall", &Arena::leftWall);
    type.Field("rightWall", &Arena::rightWall);
    type.Field("size", &Arena::size_);
}

namespace {

void PlaceWall(const Engine::Ref<Engine::Transform>& wall, Vector2 position, Vector2 scale) {
    wall->position(Vector3(position.x, position.y, 0.0f));
    wall->localScale(Vector3(scale.x, scale.y, 0.0f));
}

}  // namespace

Engine::Rect Arena::bounds() const { return Engine::Rect::MinMaxRect(left(), bottom(), right(), top()); }

Vector2 Arena::GetArenaDimensions(float width) { return Vector2(width, width / kAspect); }

void Arena::SetArenaSize(float width) {
    // Stored before the event is raised, so listeners that read the bounds get the new size.
    size_ = width;
    float h = width / kAspect;
    // A width of 10 gives a height of 8: the top wall is centred at y = 4 + 1000 = 1004 and is
    // 2000 thick, so its inner face lies at y = 4, the arena's top edge. It is 4010 long.
    PlaceWall(topWall, Vector2(0.0f, h / 2.0f + kWallOffset), Vector2(width + kWallOverhang, kWallThickness));
    PlaceWall(bottomWall, Vector2(0.0f, -h / 2.0f - kWallOffset), Vector2(width + kWallOverhang, kWallThickness));
    PlaceWall(leftWall, Vector2(-width / 2.0f - kWallOffset, 0.0f), Vector2(kWallThickness, h + kWallOverhang));
    PlaceWall(rightWall, Vector2(width / 2.0f + kWallOffset, 0.0f), Vector2(kWallThickness, h + kWallOverhang));
    if (onArenaSetup) onArenaSetup.Invoke();
}

bool Arena::IsPointInArea(ArenaArea area, Vector2 point) const {
    const float w = width();
    const float h = height();
    const float x = point.x;
    const float y = point.y;
    auto inside = [&] { return -w / 2.0f <= x && x <= w / 2.0f && -h / 2.0f <= y && y <= h / 2.0f; };
    // A quarter of each dimension either side of the origin: for width 10, x from -2.5 to 2.5 and
    // y from -2 to 2, edges included.
    auto insideCenter = [&] { return -w / 4.0f <= x && x <= w / 4.0f && -h / 4.0f <= y && y <= h / 4.0f; };
    switch (area) {
        case ArenaArea::Anywhere: return true;
        case ArenaArea::Inside: return inside();
        case ArenaArea::Outside: return !inside();
        case ArenaArea::InsideCenter: return insideCenter();
        case ArenaArea::OutsideCenter: return !insideCenter();
        // Scaling y by the aspect turns the diagonals into |x| = 1.25|y|. At width 10 the corner
        // (5, 4) gives 5 >= 5 and is top, while (5, 3) gives 3.75 and is right. The strict
        // comparisons for right and left keep the four wedges from sharing a point.
        case ArenaArea::TopWedge: return y >= 0.0f && kAspect * y >= Engine::Mathf::Abs(x);
        case ArenaArea::RightWedge: return x >= 0.0f && x > kAspect * Engine::Mathf::Abs(y);
        case ArenaArea::BottomWedge: return y < 0.0f && -kAspect * y >= Engine::Mathf::Abs(x);
        case ArenaArea::LeftWedge: return x < 0.0f && -x > kAspect * Engine::Mathf::Abs(y);
        case ArenaArea::TopHalf: return y >= 0.0f;
        case ArenaArea::RightHalf: return x >= 0.0f;
        case ArenaArea::BottomHalf: return y < 0.0f;
        case ArenaArea::LeftHalf: return x < 0.0f;
    }
    // Reached only by a value that matches no case, such as a number cast to the enum.
    return false;
}

} // namespace DM
