#pragma once
// Beast: the hunted beast's token on the region map (not the beast of the
// fight scene). After every avatar step it moves `speed` cells towards the
// nearest corruption pool or lure (settlements avoided by class), else towards
// the nearest settlement, leaving tracks. It consumes the pools it reaches
// (each one buffs it for the fight and ends its move), destroys a settlement
// it reaches (the region fails), and offers a fight when its next cell is the
// avatar's or the avatar walks onto it; the more pools it holds, the likelier
// an ambush.
//
// Moves are planned synchronously and queued as reactions on the scene
// controller's reaction tree: a prompt (if the next cell is the avatar's),
// then the step. A further cell in the same avatar step is planned by a Move
// reaction that pauses 0.2 s (the tree takes the pause twice). Without a goal
// or a route, Move throws NoRouteException inside the reaction that runs it;
// the beast stays and plans again after the next avatar step.
#include <cstdint>
#include <memory>

#include "engine/audio/EventReference.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ShakeDefinition.h"
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Beast : public RegionObject {
    ENGINE_TYPE(Beast, RegionObject)
public:
    // The wait of a Move queued for the beast's next cell.
    static constexpr float MoveWaitSeconds = 0.2f;

    Beast() = default;

    // Raised when the beast's cell is first seen.
    Engine::Action<> onBecameVisible;
    Engine::Ref<ShakeDefinition> consumeShake;
    Engine::Ref<ShakeDefinition> moveShake;
    // Played when a pool is consumed and two pools remain.
    Engine::EventReference consumePool1;
    // ... one pool remains.
    Engine::EventReference consumePool2;
    // ... no pool remains.
    Engine::EventReference consumePool3;
    // Strings: localisation keys of the prompt.
    Engine::String fightButtonString;
    Engine::String leaveButtonString;
    Engine::String ambushString;
    Engine::String enterString;
    Engine::String approachString;
    // Cells still to move in the current avatar step.
    int32_t movesLeft = 0;

    // Cells moved per avatar step; rises through speed buffs.
    int32_t speed() const noexcept { return speed_; }
    void speed(int32_t value) noexcept { speed_ = value; }

    // movesLeft = speed, then Move.
    PromisePtr PostAvatarMove(const std::shared_ptr<Region>& region);
    // Plans one cell and queues it (see above); resolved.
    PromisePtr Move(const std::shared_ptr<Region>& region);
    // Offers the fight through the scene's prompt; resolves when answered.
    PromisePtr PromptFight(const std::shared_ptr<Region>& region, bool playerInitiated);
    // Applies the buff at `index` of the region's buffs to the scene's beast
    // statistics (or speed), marks it absorbed and reports it.
    void GetBuffed(const std::shared_ptr<Region>& region, int32_t index);

    PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region) override;
    PromisePtr OnBecomeVisible(const std::shared_ptr<Region>& region) override;

private:
    PromisePtr Step(std::shared_ptr<Region> region, Engine::Vector3Int start, Engine::Vector3Int next,
                    bool towardsSettlement);
    void Shake(const Engine::Ref<ShakeDefinition>& definition) const;

    int32_t speed_ = 1;
};

} // namespace DM::Expedition
