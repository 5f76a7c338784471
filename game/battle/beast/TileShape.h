#pragma once
// TileShape: the closed 2D outline of a beast tile, attack area or trigger
// area, in its object's local space, and what is derived from it: the world
// outline, the inset face, the mortar seams and bands, and the collider.
//
// A tile is drawn as a face inset by 6 units inside a mortar band that runs
// along the outline: 12 units wide on seams inside the beast, 16 along the
// exterior stretch (the silhouette), which two point indices choose. Every
// offset goes through the studio ExpandShape; arc tolerances are in the
// clipping library's scaled units.
//
// Four kinds: TileShape_Circle, TileShape_Line, TileShape_Polygon, TileShape_Path.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/beast/MortarData.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

class TileShape : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileShape, MonoBehaviour)
public:
    using Path = Kelmo::ZeRere2D::Path;

    static constexpr float kFaceInset = 6.0f;
    static constexpr float kInteriorMortarHalfWidth = 6.0f;
    static constexpr float kExteriorMortarHalfWidth = 8.0f;
    static constexpr float kColliderOutset = 6.0f;
    static constexpr float kOutlineArcTolerance = 3000.0f;
    static constexpr float kColliderArcTolerance = 10000.0f;
    // The clipping library's join and end styles used here.
    static constexpr int32_t kJoinSquare = 0;
    static constexpr int32_t kJoinRound = 1;
    static constexpr int32_t kJoinMiter = 2;
    static constexpr int32_t kEndClosedPolygon = 0;
    static constexpr int32_t kEndOpenRound = 4;

    // Serialized.
    bool hasMortar = true;
    int32_t exteriorIndexStart = 0;
    int32_t exteriorIndexEnd = 0;
    int32_t joinType = kJoinRound;

    ~TileShape() override = default;

    // Virtual operations, in slot order.
    // Whether the values leave room for the mortar.
    virtual bool isValid() const { return false; }
    // The outline in local space, closed, without a repeated first point.
    virtual Path GetLocalPath() const = 0;
    // The local outline in world space.
    virtual Path GetPath() const;
    // The object's world position.
    virtual Engine::Vector2 GetCenter() const;
    // Adds a polygon collider: the local outline grown by the collider outset
    // (when the shape has mortar) with this shape's join. An outline that
    // leaves no polygon is an InvalidOperationException, and nothing is added.
    virtual Engine::Ref<Engine::Collider2D> CreateCollider();
    // Editor drawing: while no Tile is built, the seams (exterior yellow, else white).
    virtual void OnDrawGizmos();

    bool hasExteriorMortar() const { return hasMortar && exteriorIndexStart != exteriorIndexEnd; }
    // True until the object carries a Tile.
    bool canEdit() const;

    // Editor: pulls both exterior indices into 0 .. the outline's point count.
    void OnValidate();
    // The number of seams GetMortarData makes, without making them (0 for an empty outline).
    int32_t GetMortarPathCount() const;
    // The seams along the world outline, in order; empty for an empty outline.
    // Exterior indices outside 0 .. point count are taken as the nearest end.
    std::vector<std::shared_ptr<MortarData>> GetMortarData() const;
    // The face outline in local space; null when the inset leaves nothing.
    std::shared_ptr<Path> GetInnerOutline() const;
    // The seam's band (an open line with round ends) in local space; null when
    // the offset leaves nothing.
    std::shared_ptr<Path> GetMortarOutline(const MortarData& seam) const;

protected:
    TileShape() = default;

    // The grown local outline for the polygon collider; throws when it is empty.
    std::vector<Engine::Vector2> ColliderPath() const;
    // The exterior indices clamped into 0 .. pointCount.
    void ClampedIndices(int32_t pointCount, int32_t& start, int32_t& end) const;
};

} // namespace DM
