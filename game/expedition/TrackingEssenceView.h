#pragma once
// TrackingEssenceView: an essence's icon, with the upgraded overlay for an
// upgraded essence; nothing for no essence. The icon loads into the region
// map's asset group; a load that finishes after the view was given another
// essence is dropped.
#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/EssenceData.h"

namespace DM {

class TrackingEssenceView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingEssenceView, Engine::MonoBehaviour)
public:
    TrackingEssenceView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Behaviour> upgradedOverlay;

    // The essence shown, or none.
    const Engine::Ref<EssenceData>& essence() const noexcept { return essence_; }

    void SetEssence(Engine::Ref<EssenceData> essence);

private:
    Engine::Ref<EssenceData> essence_;
};

} // namespace DM
