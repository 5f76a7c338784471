/*
 * Gives a region's clue its texts and icon, then counts it when the avatar enters. SetData must
 * run before the avatar can reach the clue, since collecting needs the expedition it stores.
 */
#include "game/expedition/Clue.h"

#include "engine/core/Exceptions.h"
#include "game/core/SoundController.h"
#include "game/data/QuestData.h"
#include "game/expedition/Region.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Clue, "DM.Expedition") { type.Field("collectSound", &Clue::collectSound); }

// The checks come before the first assignment, so a rejected expedition leaves the clue unchanged.
void Clue::SetData(const std::shared_ptr<ExpeditionData>& data) {
    if (!data) throw Engine::ArgumentNullException("A clue needs the expedition it belongs to.");
    if (!data->quest || !data->quest->clues)
        throw Engine::NullReferenceException("A clue was placed for an expedition without a quest or clue data.");
    displayName = data->quest->clues->description;
    expedition = data;
    // Sprites arrive with the quest that holds them: the icon is ready at once.
    Engine::Ref<Engine::Sprite> icon = data->nextClueIcon();
    // Without an icon both renderers keep the sprites they have.
    if (!icon) return;
    if (Engine::SpriteRenderer* shown = visibleSprite.get()) shown->sprite(icon);
    if (Engine::SpriteRenderer* fogged = fogSprite.get()) fogged->sprite(icon);
}

RegionObject::PromisePtr Clue::OnAvatarEnter(const std::shared_ptr<Region>& region) {
    RegionObject::OnAvatarEnter(region);
    // Checked before the sound and the count, so a clue without an expedition adds nothing.
    if (!expedition) throw Engine::NullReferenceException("A clue was collected before it was given its expedition.");
    SoundController::I().PlayOneShot(collectSound.Path);
    expedition->cluesFound += 1;
    // Being occupied, the clue runs its exit hook as it leaves.
    region->DestroyObject(Engine::Ref<RegionObject>(this));
    // Listeners see cluesFound already raised.
    onCollected.Invoke(expedition);
    return Engine::IPromise<>::Resolved();
}

} // namespace DM::Expedition
