#pragma once
// TrackingDialogueTriggers: reports the region map's story moments (tracking
// started, beast revealed, materials gained, a companion used, the region
// failed) to the dialogue manager. The companions, the region and the beast
// exist only after the set-up, so it subscribes to them on onStarted.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/ResourceChangeRecord.h"

namespace DM {

class RegionViewController;

class TrackingDialogueTriggers : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingDialogueTriggers, Engine::MonoBehaviour)
public:
    TrackingDialogueTriggers() = default;

    Engine::Ref<RegionViewController> controller;

    void OnStarted();
    void OnBeastRevealed();
    Engine::Task<> OnGainMaterials(std::shared_ptr<ResourceChangeRecord> record);
    void OnCompanionUsed();
    void OnFailed();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace DM
