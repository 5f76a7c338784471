#pragma once
// PolygonSnapper: an authoring aid that keeps the points of the object's
// polygon and edge colliders on a grid while the game is not playing. It does
// nothing while the game runs.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"

namespace DM {

class PolygonSnapper : public Engine::MonoBehaviour {
    ENGINE_TYPE(PolygonSnapper, MonoBehaviour)
public:
    PolygonSnapper() = default;

    int32_t gridSize = 100;

    // Rounds every coordinate of the first path of each polygon collider,
    // then of the points of each edge collider, to the nearest multiple of
    // gridSize (exact halves to the even multiple). A grid of 0 or less would
    // write points that are not finite: it snaps nothing.
    void SnapColliders();

protected:
    // Snaps each frame, only when the game is not playing.
    void Update() override;
};

} // namespace DM
