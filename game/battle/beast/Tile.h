#pragma once
// Tile: the drawn and hit side of one beast tile. Its meshes are built before
// play and stored with the beast: one inner mesh (the face) and any number of
// mortar meshes (the seams), each a MeshGenerator on a child object. In a
// fight the tile only shows and hides them, flashes or glows them, swaps the
// face's material, orders them for drawing, reports its centre and its
// overlaps, and switches its collider.
//
// Showing and hiding touch the meshes only: the tile object, its entity, its
// part and its collider stay active, so callers that take a tile out of play
// pair Hide with DisableCollision.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Delegate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Material.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"

namespace DM {

class TileData;
class BeastShaders;

class Tile : public Engine::MonoBehaviour {
    ENGINE_TYPE(Tile, MonoBehaviour)
public:
    // The most colliders an overlap query considers.
    static constexpr int32_t kOverlapBufferSize = 32;

    Tile() = default;

    // Invoked at the end of Hide / by Show once the meshes are active.
    Engine::Action<> onHide;
    Engine::Action<> onShow;

    // Serialized. The face mesh: its outline is the tile's inner outline.
    Engine::Ref<MeshGenerator> innerTile;
    // Serialized. Mortar meshes on the interior seams and on the exterior
    // seams (the beast's silhouette).
    std::vector<Engine::Ref<MeshGenerator>> interiorMortar;
    std::vector<Engine::Ref<MeshGenerator>> exteriorMortar;
    // Serialized: the draw order in tile units (ten render orders each).
    int32_t _orderInLayer = 0;

    // The face's shared material as it was before the first OverrideMaterial.
    Engine::Ref<Engine::Material> savedMaterial;
    // The face outline's centroid in the inner mesh's local space, once asked for.
    std::optional<Engine::Vector2> cachedCenter;

    bool hasInteriorMortar() const { return !interiorMortar.empty(); }
    bool hasExteriorMortar() const { return !exteriorMortar.empty(); }

    // The inner mesh's order in layer divided by 10 (integer division).
    int32_t orderInLayer() const;
    // Puts the face at order x 10, moves every mortar mesh by the same amount
    // and the health display (among the children, inactive ones included) to
    // order x 10 + 9.
    void orderInLayer(int32_t order);

    // Found on the same object in Awake.
    Engine::Ref<TileData> data() const { return data_; }
    Engine::Ref<Engine::Collider2D> collider() const { return collider_; }
    Engine::Ref<BeastShaders> shaders() const { return shaders_; }

    // Editor: outside play, with a face mesh, applies the stored order again.
    void OnValidate();

    void Show();
    void Hide();
    void EnableCollision();
    void DisableCollision();
    // Through the tile's BeastShaders; without them a warning and nothing else.
    void Glow(Engine::Color color, float duration, float from, float to);
    void Flash(Engine::Color color, float duration);
    void OverrideMaterial(const Engine::Ref<Engine::Material>& material);
    void ResetMaterial();
    // The world position of the face outline's centroid. The centroid is
    // computed once; the inner mesh's transform is applied on every call.
    Engine::Vector2 GetCenter();
    // The entities whose colliders overlap this tile's collider, filtered by
    // the mask (trigger colliders left out): at most 32 colliders are
    // considered, entities of the excluded team are skipped, and an entity
    // linked to one already listed (a redirect and its target) is listed once.
    Engine::List<Engine::Ref<Entity>> GetEntityOverlaps(Engine::LayerMask mask, EntityTeam excludedTeam);

protected:
    void Awake() override;

private:
    // A missing face mesh is a set-up fault of the beast: a clear error.
    MeshGenerator& RequireInnerTile() const;

    Engine::Ref<TileData> data_;
    Engine::Ref<Engine::Collider2D> collider_;
    Engine::Ref<BeastShaders> shaders_;
    std::array<Engine::Ref<Engine::Collider2D>, kOverlapBufferSize> overlapBuffer_;
};

} // namespace DM
