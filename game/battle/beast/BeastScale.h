#pragma once
// BeastScale: an armour scale that pops (dies) and can regrow; the beast keeps
// the popped ones for regrowth.
#include <memory>

#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/BeastAppearance.h"

namespace DM {

class DeathRecord;

class BeastScale : public BeastBreakable {
    ENGINE_TYPE(BeastScale, BeastBreakable)
public:
    BeastScale() = default;

    // Serialized: the scale starts the fight popped.
    bool startDead = false;
    Engine::Ref<BeastAppearance> appearance;

    int32_t layer() const override { return 13; }
    Engine::String tag() const override { return "BeastScale"; }
    void Setup() override;

    Engine::Task<> OnDie(std::shared_ptr<DeathRecord> record);
    void OnResurrect();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
