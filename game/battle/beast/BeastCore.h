#pragma once
// BeastCore: a vital part tied to a bone. Its death blasts every living part
// under its bone and linked bones, kills the bone chain, may start the
// beast's death effect, and reports to the beast.
#include <memory>

#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/IDamageDealer.h"

namespace DM {

class BeastBone;
class DeathRecord;

class BeastCore : public BeastBreakable, public IDamageDealer {
    ENGINE_TYPE(BeastCore, BeastBreakable)
public:
    BeastCore() = default;

    Engine::Ref<BeastBone> bone() const { return bone_; }
    // Set when this core's death started the beast's death effect.
    bool playedBeastDeath = false;

    int32_t layer() const override { return 12; }
    Engine::String tag() const override { return "BeastCore"; }
    Engine::String damageDealerName() const override { return tag(); }

    Engine::Task<> OnPreDie(std::shared_ptr<DeathRecord> record);
    Engine::Task<> OnDie(std::shared_ptr<DeathRecord> record);
    Engine::Task<> OnPostDie(std::shared_ptr<DeathRecord> record);
    void OnRegenerate();

    // The cores' pauses, in seconds of engine time.
    static constexpr float kPreDeathPause = 1.0f;
    static constexpr float kBlastDelay = 0.05f;
    static constexpr float kReportPause = 1.0f;
    static constexpr float kBeastDeathPause = 2.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool IsBlastDeath(const std::shared_ptr<DeathRecord>& record);

    Engine::Ref<BeastBone> bone_;
};

} // namespace DM
