/*
 * Drives the meshes, materials and collider of one tile during a fight. Awake looks up the sibling
 * components that the collision, flash, glow and overlap methods rely on, so it has to run before
 * them. The methods that need the face fetch it through RequireInnerTile, which throws with the
 * tile's name when it is missing. The face is the reference for the draw order, the material swap
 * and the centre.
 */
#include "game/battle/beast/Tile.h"

#include <span>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/ContactFilter2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape.h"
#include "game/battle/fight/BeastShaders.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

using Engine::Color;
using Engine::Ref;
using Engine::Vector2;

ENGINE_DEFINE_TYPE(Tile, "DM") {
    type.Field("innerTile", &Tile::innerTile);
    type.Field("interiorMortar", &Tile::interiorMortar);
    type.Field("exteriorMortar", &Tile::exteriorMortar);
    type.Field("_orderInLayer", &Tile::_orderInLayer);
    type.Requires<TileShape>();
}

void Tile::Awake() {
    collider_ = GetComponent<Engine::Collider2D>();
    shaders_ = GetComponent<BeastShaders>();
    data_ = GetComponent<TileData>();
    if (!collider_) {
        Engine::Debug::LogError("Tile '" + name() + "' has no Collider2D: it cannot collide or report overlaps.", this);
    }
}

MeshGenerator& Tile::RequireInnerTile() const {
    if (!innerTile) {
        throw Engine::NullReferenceException("Tile '" + name() + "' has no inner tile mesh.");
    }
    return *innerTile;
}

// The integer division drops the offset inside the block of ten: a face at render order 57 reports
// 5.
int32_t Tile::orderInLayer() const { return RequireInnerTile().renderOrder()->orderInLayer() / 10; }

void Tile::orderInLayer(int32_t order) {
    MeshGenerator& inner = RequireInnerTile();
    // The shift is measured from the order the face has now, not from _orderInLayer, so applying
    // the same order twice moves nothing the second time.
    const int32_t old = inner.renderOrder()->orderInLayer();
    _orderInLayer = order;
    const int32_t face = order * 10;
    inner.renderOrder()->orderInLayer(face);
    // Each mortar mesh keeps its offset from the face.
    const int32_t delta = face - old;
    // With the face going from 20 to 50 the delta is 30, so a mortar mesh at 22 lands on 52 and
    // stays two above the face.
    for (const auto& mortar : interiorMortar) mortar->renderOrder()->orderInLayer(mortar->renderOrder()->orderInLayer() + delta);
    for (const auto& mortar : exteriorMortar) mortar->renderOrder()->orderInLayer(mortar->renderOrder()->orderInLayer() + delta);
    // The health pips draw above the tile and its mortar, inside its block of ten.
    Ref<BeastHealthDisplay> display = GetComponentInChildren<BeastHealthDisplay>(true);
    if (display && display->orderInLayer() != face + 9) display->orderInLayer(face + 9);
}

// Returns before RequireInnerTile could throw, so a tile still being set up in the editor without
// a face raises no error.
void Tile::OnValidate() {
    if (Engine::Application::isPlaying() || !innerTile) return;
    orderInLayer(_orderInLayer);
}

void Tile::Show() {
    RequireInnerTile().gameObject()->SetActive(true);
    for (const auto& mortar : interiorMortar) mortar->gameObject()->SetActive(true);
    for (const auto& mortar : exteriorMortar) mortar->gameObject()->SetActive(true);
    onShow.Invoke();
    // Comes after the onShow listeners, so the flash is cleared last.
    if (shaders_) shaders_->ClearFlash();
}

void Tile::Hide() {
    RequireInnerTile().gameObject()->SetActive(false);
    for (const auto& mortar : interiorMortar) mortar->gameObject()->SetActive(false);
    for (const auto& mortar : exteriorMortar) mortar->gameObject()->SetActive(false);
    onHide.Invoke();
}

// Needs the collider found in Awake.
void Tile::EnableCollision() { collider_->enabled(true); }

void Tile::DisableCollision() { collider_->enabled(false); }

void Tile::Glow(Color color, float duration, float from, float to) {
    if (!shaders_) {
        Engine::Debug::LogWarning("Tile '" + name() + "' cannot glow: it has no BeastShaders.", this);
        return;
    }
    shaders_->Glow(color, duration, from, to);
}

void Tile::Flash(Color color, float duration) {
    if (!shaders_) {
        Engine::Debug::LogWarning("Tile '" + name() + "' cannot flash: it has no BeastShaders.", this);
        return;
    }
    shaders_->Flash(color, duration, 1.0f, 0.0f);
}

void Tile::OverrideMaterial(const Ref<Engine::Material>& material) {
    Ref<Engine::MeshRenderer> renderer = RequireInnerTile().meshRenderer();
    // Saved only once: a second override in a row would otherwise record the first override's
    // material as the one to go back to. It has to be read before the new material is set.
    if (!savedMaterial) savedMaterial = renderer->sharedMaterial();
    renderer->material(material);
}

void Tile::ResetMaterial() {
    // With nothing overridden yet there is nothing to restore. The saved material is kept
    // afterwards, so later overrides return to the same one.
    if (!savedMaterial) return;
    RequireInnerTile().meshRenderer()->material(savedMaterial);
}

Vector2 Tile::GetCenter() {
    MeshGenerator& inner = RequireInnerTile();
    // The outline is checked and read only on the first call; an outline changed later does not
    // move the centre until cachedCenter is reset.
    if (!cachedCenter) {
        if (!inner.isOutlineValid()) {
            throw Engine::InvalidOperationException("Tile '" + name() + "' has no inner outline to take a centre of.");
        }
        cachedCenter = Kelmo::ZeRere2D::GetCenter(Kelmo::ZeRere2D::Path(*inner.outline));
    }
    Engine::Vector3 world = inner.transform()->TransformPoint(Engine::Vector3(cachedCenter->x, cachedCenter->y, 0.0f));
    return Vector2(world.x, world.y);
}

Engine::List<Ref<Entity>> Tile::GetEntityOverlaps(Engine::LayerMask mask, EntityTeam excludedTeam) {
    if (!gameObject()->activeInHierarchy()) {
        Engine::Debug::LogWarning("Tile '" + name() + "' is inactive; its overlaps are asked for all the same.", this);
    }
    Engine::ContactFilter2D filter;
    filter.SetLayerMask(mask);
    filter.useTriggers = false;
    Engine::List<Ref<Entity>> entities;
    // The buffer is a member reused by each query, so only the first count slots belong to this
    // one.
    const int32_t count = Engine::Physics2D::OverlapCollider(collider_, filter, std::span<Ref<Engine::Collider2D>>(overlapBuffer_));
    for (int32_t i = 0; i < count; ++i) {
        Ref<Entity> entity = overlapBuffer_[static_cast<std::size_t>(i)]->GetComponent<Entity>();
        // Excluded entities are dropped before the link test, so they never enter the list and
        // cannot suppress an entity linked to them.
        if (!entity || entity->team == excludedTeam) continue;
        bool linked = false;
        // Compares with what is already listed, so of two linked entities the one whose collider
        // comes first in the buffer is kept.
        for (const auto& listed : entities) {
            if (Entity::IsLinked(entity, listed)) {
                linked = true;
                break;
            }
        }
        if (!linked) entities.Add(entity);
    }
    return entities;
}

} // namespace DM
