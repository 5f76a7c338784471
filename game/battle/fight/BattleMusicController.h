#pragma once
// BattleMusicController: starts the biome's fight music when the fight
// starts, colours it by the beast's element, and stops it when the fight
// ends. A fight without a selected expedition plays no music.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "game/battle/fight/EndCondition.h"
#include "game/core/SoundController.h"

namespace DM {

class BattleMusicController : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleMusicController, MonoBehaviour)
public:
    BattleMusicController() = default;

    // The track started for this fight.
    MusicTrack musicTrack = MusicTrack::HomeBase;

    Engine::Task<> OnFightStart();
    Engine::Task<> OnFightEnd(EndCondition condition);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool playing_ = false;
};

} // namespace DM
