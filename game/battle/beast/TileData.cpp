/*
 * Registers a tile's design values and mirrors baseHealth into the health display while the scene
 * is edited. The inspector shows redirectTarget or baseHealth depending on isRedirect, so a tile
 * offers one or the other. The accessors fetch the Tile and Entity of the same object.
 */
#include "game/battle/beast/TileData.h"

#include <string>

#include "engine/core/Application.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/attributes/ConditionalAttributes.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileData, "DM") {
    type.Field("type", &TileData::type);
    type.Field("isRedirect", &TileData::isRedirect);
    type.Field("redirectTarget", &TileData::redirectTarget);
    type.Field("baseHealth", &TileData::baseHealth);
    type.Field("isGrindable", &TileData::isGrindable);
    type.Field("isVital", &TileData::isVital);
    using Engine::AttributeTargets;
    // Both attributes refer to fields by name, so a renamed field needs its string changed here
    // too.
    Engine::MemberAttributes::Attach<AttributeTargets::Field>(type.info(), "redirectTarget",
                                                              Kelmo::ShowIfBoolAttribute("isRedirect"));
    Engine::MemberAttributes::Attach<AttributeTargets::Field>(type.info(), "baseHealth",
                                                              Kelmo::HideIfBoolAttribute("isRedirect"));
}

Engine::Ref<Tile> TileData::tile() const { return GetComponent<Tile>(); }

Engine::Ref<Entity> TileData::entity() const { return GetComponent<Entity>(); }

void TileData::OnValidate() {
    // During play the text is left alone, so validation does not replace the health shown with the
    // design value.
    if (Engine::Application::isPlaying()) return;
    Engine::Ref<BeastHealthDisplay> display = GetComponentInChildren<BeastHealthDisplay>(true);
    if (display && display->healthText) display->healthText->text(std::to_string(baseHealth));
}

} // namespace DM
