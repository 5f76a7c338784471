/*
 * Holds what the kinds of tile modifier share: attaching to a part, leaving it, drawing an overlay
 * and stamping text. SetBeastPart must come first, since the other steps read the part it stores;
 * it ends by calling the kind's StartEvents. Leaving runs the other way: RemoveSelf asks the part,
 * and the destruction of the object calls StopEvents.
 */
#include "game/battle/avatar/TileModifier.h"

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/KeStampManager.h"
#include "game/core/MeshGenerator.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileModifier, "DM") {
    type.Field("hudMaterial", &TileModifier::hudMaterial);
    type.Field("nameString", &TileModifier::nameString);
    type.Field("descriptionString", &TileModifier::descriptionString);
}

// False as well while no part is set.
bool TileModifier::isRedirectEntity() const {
    return beastPart && static_cast<bool>(beastPart->GetComponent<RedirectEntity>());
}

void TileModifier::SetBeastPart(Engine::Ref<BeastBreakable> part) {
    if (!part) throw Engine::ArgumentNullException(name() + ": a tile modifier needs a part.");
    beastPart = std::move(part);
    transform()->SetParent(beastPart->transform(), false);
    // Set after the reparenting, so the modifier sits exactly on the part whatever offset it had
    // before.
    transform()->position(beastPart->transform()->position());
    // Comes last because a kind's StartEvents may read the part and the position set above.
    StartEvents();
}

// Runs even if SetBeastPart was never called, so an override of StopEvents has to cope with an
// empty beastPart.
void TileModifier::OnDestroy() { StopEvents(); }

bool TileModifier::RemoveSelf() {
    if (!beastPart) return false;
    // Only while the part still holds this very modifier: a later one of the
    // same kind must not go with it.
    Engine::Ref<TileModifier> held;
    // typeid of the dereferenced object gives the concrete class, so each kind has its own key in
    // the part's table.
    if (!beastPart->tileModifiers.TryGetValue(std::type_index(typeid(*this)), held)) return false;
    // Compares the objects themselves: if the part now holds a newer modifier of the same class,
    // this one returns false and leaves it alone.
    if (held.identity() != Engine::Ref<TileModifier>(this).identity()) return false;
    beastPart->RemoveTileModifier(held);
    return true;
}

void TileModifier::SetupOverlay(const Engine::Ref<MeshGenerator>& overlay) const {
    // A modifier made without its overlay still works; it only shows nothing.
    if (!overlay) {
        Engine::Debug::LogWarning(name() + ": no mesh generator for the overlay; it is not drawn.", this);
        return;
    }
    Engine::Ref<MeshGenerator> face = beastPart->tile()->innerTile;
    if (!face) throw Engine::NullReferenceException(name() + ": the part's tile has no face mesh.");
    // The outline is copied, so the overlay owns its points and does not share the face's list. It
    // must be set before Generate, which builds the mesh.
    overlay->outline = face->outline ? std::make_shared<std::vector<Engine::Vector2>>(*face->outline) : nullptr;
    overlay->Generate();
    Engine::Ref<Engine::MeshRenderer> below = face->meshRenderer();
    Engine::Ref<Engine::MeshRenderer> above = overlay->meshRenderer();
    above->sortingLayerID(below->sortingLayerID());
    // One step above the face in the same sorting layer: a face at order 5 puts the overlay at 6.
    above->sortingOrder(below->sortingOrder() + 1);
}

// Needs a running fight with an arena and loadable visual settings, and throws without them; the
// arena supplies the bounds passed with the text.
void TileModifier::Stamp(const Engine::String& text, Engine::Color color) const {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->arena) throw Engine::NullReferenceException(name() + ": a stamp needs the fight's arena.");
    Engine::Ref<VisualSettings> visuals = VisualSettings::I();
    if (!visuals) throw Engine::NullReferenceException(name() + ": the visual settings cannot be loaded.");
    KeStampManager::I()->Stamp(text, visuals->genericStamp, color, transform()->position(), {}, {},
                               fight->arena->bounds());
}

} // namespace DM
