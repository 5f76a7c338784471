/*
 * Trims the fight screen and the beast's mote drops down to what the second tutorial's opening
 * needs. The base phase calls PrepareFight once, before it parks the beast and walks the avatar
 * in, so everything is set before the round loop starts. This class undoes none of it;
 * Tutorial2Phase3 later shows the rampage counter and the aggro row again.
 */
#include "game/battle/fight/tutorials/Tutorial2Phase1.h"

#include <vector>

#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial2Phase1, "DM") {}

namespace {
// Compares identity, not content: a tile whose data merely equals a vital's does not count.
bool IsVital(const Battle::Beast& beast, const Engine::Ref<TileData>& data) {
    if (!data) return false;
    for (const Engine::Ref<TileData>& vital : beast.vitals)
        if (vital.identity() == data.identity()) return true;
    return false;
}
} // namespace

void Tutorial2Phase1::PrepareFight(const Engine::Ref<FightViewController>& hud, const Engine::Ref<Battle::Beast>& beast) {
    // The beast panel, health, block and charge stay.
    TutorialHud::HideSideViews();
    Engine::Ref<BeastStatsView> panel = hud->beastView;
    TutorialHud::SetShown(panel->levelView.get(), false, "the level row");
    TutorialHud::SetShown(panel->aggroView.get(), false, "the aggro row");
    TutorialHud::SetShown(panel->nameField.get(), true, "the beast's name");
    TutorialHud::SetShown(panel->elementView.get(), true, "the beast's element");

    Engine::Ref<WeaponViewController> weapon = TutorialHud::Weapon();
    TutorialHud::SetShown(weapon->consumablesView.get(), false, "consumablesView");
    weapon->SetHotkeysEnabled(false);

    // Only the vital cores drop motes.
    std::vector<Engine::Ref<BeastCore>> cores(beast->allCores().begin(), beast->allCores().end());
    // Walks a copy of the core list, so the loop does not depend on the beast's own list staying
    // unchanged.
    for (const Engine::Ref<BeastCore>& core : cores) {
        if (!core) continue;
        Engine::Ref<Tile> tile = core->tile();
        // A core with no tile, or whose tile has no data, is treated as non-vital and loses its
        // drops too.
        if (tile && IsVital(*beast, tile->data())) continue;
        if (Engine::Ref<MoteDropper> dropper = core->GetComponent<MoteDropper>()) dropper->PreventMotesFromDropping();
    }
}

} // namespace DM
