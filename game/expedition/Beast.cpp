/*
 * Moves the beast across the region map and offers the fight. PostAvatarMove refills movesLeft and
 * calls Move, which only plans and queues; Step changes the board later and queues another Move
 * while movesLeft is above 0. Endings of the region travel as rejected promises carrying
 * RegionCompleteException, so the promises returned here must be passed on. The scene's
 * RegionViewController must exist throughout.
 */
#include "game/expedition/Beast.h"

#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/text/Format.h"
#include "game/core/SoundController.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/NoRouteException.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionChoice.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionCompleteException.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/Settlement.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Beast, "DM.Expedition") {
    type.Field("consumeShake", &Beast::consumeShake);
    type.Field("moveShake", &Beast::moveShake);
    type.Field("consumePool1", &Beast::consumePool1);
    type.Field("consumePool2", &Beast::consumePool2);
    type.Field("consumePool3", &Beast::consumePool3);
    type.Field("fightButtonString", &Beast::fightButtonString);
    type.Field("leaveButtonString", &Beast::leaveButtonString);
    type.Field("ambushString", &Beast::ambushString);
    type.Field("enterString", &Beast::enterString);
    type.Field("approachString", &Beast::approachString);
}

namespace {
constexpr const char* kPromptDescription = "The beast is about to meet the avatar";
constexpr const char* kPoolStepDescription = "The beast moves towards a pool";
constexpr const char* kSettlementStepDescription = "The beast moves towards a settlement";
constexpr const char* kMoveAgainDescription = "The beast moves on";

Engine::Ref<RegionViewController> Controller() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("The map beast needs the region scene controller.");
    return controller;
}

Engine::String Describe(Engine::Vector3Int c) { return Engine::Format("({0}, {1}, {2})", c.x, c.y, c.z); }

RegionObject::PromisePtr EndRegion(RegionEndCondition condition) {
    return Engine::IPromise<>::Rejected(RegionCompleteException(condition));
}
} // namespace

// Overwrites whatever the last avatar step left in movesLeft. With speed_ 2, the first plain Step
// leaves 1 and queues another Move; the second leaves 0 and stops.
RegionObject::PromisePtr Beast::PostAvatarMove(const std::shared_ptr<Region>& region) {
    movesLeft = speed_;
    return Move(region);
}

// Planning failures are thrown before the first Add, so a failed plan queues nothing and moves
// nothing.
RegionObject::PromisePtr Beast::Move(const std::shared_ptr<Region>& region) {
    if (!region) throw Engine::ArgumentNullException("The map beast needs a region to move in.");
    Engine::Ref<RegionViewController> controller = Controller();
    const Engine::Vector3Int start = coords();
    std::shared_ptr<RegionCell> startCell = region->GetCell(start);
    if (!startCell) throw NoRouteException("The map beast stands at " + Describe(start) + ", outside the region.");

    // Pools and lures compete by distance alone; a settlement becomes the goal only when neither
    // kind is found.
    Engine::Ref<RegionObject> goal =
        region->GetClosestObject(start, {RegionObjectType::CorruptionPool, RegionObjectType::Lure});
    const bool towardsSettlement = !goal;
    std::shared_ptr<Region::CellList> route;
    if (goal) {
        // Excluding settlements keeps the beast from trampling one on its way to a pool or lure.
        // If that closes off the goal, the check below throws; there is no second try towards a
        // settlement.
        route = region->GetPath(startCell, region->GetCell(goal->coords()), {&Engine::TypeOf<Settlement>()});
    } else {
        goal = region->GetClosestObject(start, {RegionObjectType::Settlement});
        if (!goal) throw NoRouteException("The map beast has no pool, lure or settlement to head for.");
        route = region->GetPath(startCell, region->GetCell(goal->coords()));
    }
    if (!route)
        throw NoRouteException("The map beast at " + Describe(start) + " has no route to the " + DM::ToString(goal->type) +
                               " at " + Describe(goal->coords()) + ".");
    // Element 0 is the beast's own cell, so element 1 is the next one. The rest of the route is
    // dropped, as the following cell is planned afresh.
    const Engine::Vector3Int next = (*route)[1]->coords();

    const std::shared_ptr<ReactionTree>& tree = controller->reactionTree();
    Engine::Ref<Beast> self(this);
    // Added before the step, so the player is asked while the beast is still on its old cell.
    if (next == controller->avatarCoords()) {
        tree->Add([self, region]() { return self->PromptFight(region, false); }, kPromptDescription,
                  Engine::Ref<Engine::Object>(self));
    }
    tree->Add([self, region, start, next, towardsSettlement]() {
        return self->Step(region, start, next, towardsSettlement);
    }, towardsSettlement ? kSettlementStepDescription : kPoolStepDescription, Engine::Ref<Engine::Object>(self));
    return Engine::IPromise<>::Resolved();
}

RegionObject::PromisePtr Beast::Step(std::shared_ptr<Region> region, Engine::Vector3Int start, Engine::Vector3Int next,
                                     bool towardsSettlement) {
    Engine::Ref<RegionViewController> controller = Controller();
    std::shared_ptr<RegionCell> nextCell = region->GetCell(next);
    if (!nextCell) throw Engine::ArgumentException("The map beast's next cell " + Describe(next) + " is not on the board.");

    // The beast tramples whatever stands there.
    Engine::Ref<RegionObject> removed = nextCell->regionObject();
    // Removed before the pools are counted and before the beast moves in. A lure simply vanishes
    // here: it gives no buff and does not cut the move short.
    if (removed) region->DestroyObject(removed);
    const RegionObject* removedObject = removed.get();
    const RegionObjectType removedType = removedObject ? removedObject->type : RegionObjectType::None;

    // Returning here skips the move: the token stays on its start cell and leaves no tracks.
    if (towardsSettlement && removedType == RegionObjectType::Settlement) {
        Shake(consumeShake);
        movesLeft = 0;
        return EndRegion(RegionEndCondition::Failed);
    }
    if (!towardsSettlement && removedType == RegionObjectType::CorruptionPool) {
        // The pool just consumed is no longer counted. Of three pools, the first leaves 2 and
        // plays consumePool1, the last leaves 0 and plays consumePool3; with 3 or more left there
        // is no sound.
        const int32_t remaining = region->GetObjectCount(RegionObjectType::CorruptionPool);
        if (remaining == 2) SoundController::I().PlayOneShot(consumePool1.Path);
        if (remaining == 1) SoundController::I().PlayOneShot(consumePool2.Path);
        if (remaining == 0) SoundController::I().PlayOneShot(consumePool3.Path);
        Shake(consumeShake);
        // PromptFight takes its ambush odds from these crystals.
        Engine::Discard(region->stats()->crystals()->Gain(1));
        Engine::Ref<CorruptionPool> pool = removed.Cast<CorruptionPool>();
        GetBuffed(region, pool->crystalIndex());
        // The decrement below turns this into -1, so no further Move is queued even at a higher
        // speed. A speed buff gained just now first counts at the next PostAvatarMove.
        movesLeft = 0;
    }

    Engine::Ref<Beast> self(this);
    // The beast must leave the start cell before its tracks are spawned there.
    region->MoveObject(self, next);
    region->SpawnObject(controller->GetObjectPrefab(RegionObjectType::Tracks), start);
    if (nextCell->isVisible()) Shake(moveShake);

    movesLeft -= 1;
    // Going through Move again plans the next cell on the board as this step left it.
    if (movesLeft > 0) {
        controller->reactionTree()->Add([self, region]() { return self->Move(region); }, kMoveAgainDescription,
                                        Engine::Ref<Engine::Object>(self), MoveWaitSeconds);
    }
    return Engine::IPromise<>::Resolved();
}

// The attack type is recorded before the player answers. Choosing the fight rejects the promise
// with the end condition; leaving resolves it and the region goes on.
RegionObject::PromisePtr Beast::PromptFight(const std::shared_ptr<Region>& region, bool playerInitiated) {
    Engine::Ref<RegionViewController> controller = Controller();
    if (!controller->choice) throw Engine::NullReferenceException("The region scene has no prompt to offer the fight.");
    RegionStats& stats = *region->stats();
    const float odds = stats.crystals()->percent();
    const float draw = Engine::Random::value();

    std::shared_ptr<RegionChoice> choice;
    // Odds of 0.5 with a draw of 0.3 give an ambush, which has no leave option; a draw of 0.7
    // gives the approach prompt with both. Equal values do not ambush, and neither does an avatar
    // that walks onto the beast.
    if (odds > draw && !playerInitiated) {
        stats.attackType(AttackType::Ambush);
        choice = std::make_shared<RegionChoice>(ambushString);
        choice->AddOption(fightButtonString, [] { return EndRegion(RegionEndCondition::Ambushed); }, {}, true);
    } else {
        stats.attackType(playerInitiated ? AttackType::AvatarAttacked : AttackType::BeastAttacked);
        choice = std::make_shared<RegionChoice>(playerInitiated ? enterString : approachString);
        choice->AddOption(fightButtonString, [] { return EndRegion(RegionEndCondition::Fight); }, {}, true);
        choice->AddOption(leaveButtonString, [] { return Engine::IPromise<>::Resolved(); }, {}, true);
    }
    return controller->choice->ResolveChoice(choice);
}

void Beast::GetBuffed(const std::shared_ptr<Region>& region, int32_t index) {
    RegionStats& stats = *region->stats();
    const auto& buffs = stats.beastBuffs();
    if (index < 0 || static_cast<std::size_t>(index) >= buffs.size())
        throw Engine::ArgumentOutOfRangeException(Engine::Format("The region has no beast buff {0}.", index));
    std::shared_ptr<BeastBuff> buff = buffs[static_cast<std::size_t>(index)];
    if (!buff) throw Engine::NullReferenceException(Engine::Format("The beast buff {0} is missing.", index));

    // Looked up only by the cases that need it, so a speed buff, kept on the token itself, works
    // without beast statistics.
    auto beastStats = [] {
        std::shared_ptr<BeastStats> s = Controller()->beastStats();
        if (!s) throw Engine::NullReferenceException("The region scene has no beast statistics to buff.");
        return s;
    };
    switch (buff->type) {
        case BeastBuffType::Strength: Engine::Discard(beastStats()->strength()->Gain(2)); break;
        case BeastBuffType::Defense: Engine::Discard(beastStats()->defense()->Gain(3)); break;
        case BeastBuffType::Aggro: {
            std::shared_ptr<Resource> aggro = beastStats()->aggro();
            // Aggro is not lowered below 0, yet the buff still counts as absorbed afterwards.
            if (aggro->amount() <= 0)
                Engine::Debug::LogWarning("The map beast's aggro is already 0; the aggro buff changes nothing.", this);
            else
                Engine::Discard(aggro->Lose(1));
            break;
        }
        case BeastBuffType::Speed: speed_ += 1; break;
        case BeastBuffType::Level: Engine::Discard(beastStats()->level()->Gain(1)); break;
        default: break;
    }
    buff->isAbsorbed = true;
    // Listeners already see isAbsorbed set.
    stats.onBeastBuffChanged.Invoke(buff);
}

RegionObject::PromisePtr Beast::OnAvatarEnter(const std::shared_ptr<Region>& region) {
    RegionObject::OnAvatarEnter(region);
    return PromptFight(region, true);
}

RegionObject::PromisePtr Beast::OnBecomeVisible(const std::shared_ptr<Region>& region) {
    onBecameVisible.Invoke();
    return RegionObject::OnBecomeVisible(region);
}

void Beast::Shake(const Engine::Ref<ShakeDefinition>& definition) const {
    Engine::Ref<KeShake> shake = Controller()->cameraShake();
    if (shake) shake->Shake(definition, 1.0f);
}

} // namespace DM::Expedition
