/*
 * Ties the fight music to two events of the scene's fight manager. Awake subscribes to both; the
 * start handler takes the track from the selected expedition's biome, and the end handler stops
 * that same track. The two share musicTrack and playing_, so an end event without an earlier
 * successful start does nothing. OnDestroy takes both subscriptions back.
 */
#include "game/battle/fight/BattleMusicController.h"

#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(BattleMusicController, "DM") { type.Field("musicTrack", &BattleMusicController::musicTrack); }

namespace {
using PlainEvent = AsyncCallback<>;
using EndEvent = AsyncCallback<EndCondition>;
} // namespace

void BattleMusicController::Awake() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("BattleMusicController needs the scene's fight manager.");
    fight->onFightStart->Add(PlainEvent::AsyncHandler(this, &BattleMusicController::OnFightStart));
    fight->onFightEnd->Add(EndEvent::AsyncHandler(this, &BattleMusicController::OnFightEnd));
}

Task<> BattleMusicController::OnFightStart() {
    const std::shared_ptr<ExpeditionData>& expedition = GlobalGameData::I()->selectedExpedition();
    // Returning here leaves playing_ false, so OnFightEnd will not stop a track it never started.
    if (!expedition) return Engine::CompletedTask();
    Ref<BiomeData> biome = expedition->biome();
    if (!biome) throw Engine::NullReferenceException("The selected expedition has no biome.");
    musicTrack = biome->musicTrack;
    SoundController& sound = SoundController::I();
    sound.PlayMusic(musicTrack);
    playing_ = true;

    // The element's number doubles as the music parameter's number, so the two enums must stay
    // aligned from 1 to 4. Element 3 sets parameter 3 to 1.0; 0 or 5 sets none and the track plays
    // as it is.
    const int32_t element = static_cast<int32_t>(FightManager::I()->beast()->identity->element->elementType);
    if (element >= 1 && element <= 4) sound.SetMusicParameter(musicTrack, static_cast<MusicParameter>(element), 1.0f);
    return Engine::CompletedTask();
}

Task<> BattleMusicController::OnFightEnd(EndCondition /*condition*/) {
    // Only what this controller started is stopped: a fight without music
    // leaves every other track alone.
    if (playing_) {
        SoundController::I().StopMusic(musicTrack);
        playing_ = false;
    }
    return Engine::CompletedTask();
}

void BattleMusicController::OnDestroy() {
    Ref<FightManager> fight = FightManager::I();
    // On scene teardown the manager may be gone before this component, and then there is nothing
    // left to unsubscribe from.
    if (!fight) return;
    fight->onFightStart->Remove(PlainEvent::AsyncHandler(this, &BattleMusicController::OnFightStart));
    fight->onFightEnd->Remove(EndEvent::AsyncHandler(this, &BattleMusicController::OnFightEnd));
}

} // namespace DM
