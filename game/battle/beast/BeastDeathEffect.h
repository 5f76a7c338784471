#pragma once
// BeastDeathEffect: the beast's staged death, played once by the vital core
// whose death ends the beast: a burst and a shake at the core, the core
// glowing up, every remaining living part breaking one after another in
// random order, then the core glowing down, a final shake and a final burst.
#include <array>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/Beast.h"

namespace DM {

class BeastCore;
class DeathRecord;

class BeastDeathEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastDeathEffect, MonoBehaviour)
public:
    BeastDeathEffect() = default;

    // Relative lengths of the first ten break steps: the first breaks come
    // slowly, then the pace quickens.
    static constexpr std::array<float, 10> stepWeights = {2.0f, 1.6f, 1.4f, 1.25f, 1.15f,
                                                          1.1f, 1.05f, 1.0f, 0.95f, 0.9f};
    static constexpr float openingPause = 0.4f;
    static constexpr float breakDuration = 1.9f;
    static constexpr float closingPause = 0.5f;
    static constexpr float finalPause = 0.85f;
    static Engine::Color glowColor() { return Engine::Color(1.0f, 1.0f, 1.0f, 0.5f); }

    bool hasBegunDeathAnimation() const { return hasBegunDeathAnimation_; }
    Engine::Ref<Battle::Beast> beast() const { return beast_; }

    // The length of one break step before its weight, for n victims.
    static float StepDelay(int32_t victimCount);

    Engine::Task<> PlayDeathAnimation(Engine::Ref<BeastCore> core, std::shared_ptr<DeathRecord> record);
    static Engine::Task<> WaitSeconds(float seconds);

protected:
    void Awake() override;

private:
    bool hasBegunDeathAnimation_ = false;
    Engine::Ref<Battle::Beast> beast_;
};

} // namespace DM
