/*
 * Walks from a bone to its linked bones and edits the collections of cores and scales held by the
 * beast above. Die starts an empty path and passes it to DieAlong, which goes depth first and
 * awaits each linked bone before handling that bone's cores. Regenerate follows links one level
 * only.
 */
#include "game/battle/beast/BeastBone.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBoneSetup.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastBone, "DM") { type.Field("linkedBones", &BeastBone::linkedBones); }
ENGINE_DEFINE_TYPE(BeastBoneSetup, "DM") {}

Engine::Task<> BeastBone::Die(std::shared_ptr<DeathRecord> record) {
    auto path = std::make_shared<std::vector<const void*>>();
    Engine::Task<> done = DieAlong(record, path);
    co_await done;
}

Engine::Task<> BeastBone::DieAlong(std::shared_ptr<DeathRecord> record, std::shared_ptr<std::vector<const void*>> path) {
    // The path of bones being followed: meeting one again is a cycle, which
    // would recurse for ever.
    const void* self = Engine::Ref<BeastBone>(this).identity();
    if (std::find(path->begin(), path->end(), self) != path->end())
        throw Engine::InvalidOperationException(
            Engine::String("Bone " + name().str() + " is linked to itself through its linked bones."));
    path->push_back(self);

    Engine::Ref<Battle::Beast> beast = GetComponentInParent<Battle::Beast>();
    for (const auto& linked : linkedBones) {
        if (!linked) continue;
        Engine::Task<> died = linked->DieAlong(record, path);
        co_await died;
        // Without a beast the links are still followed to the end; only the core bookkeeping is
        // skipped.
        if (!beast) continue;
        for (const auto& core : linked->GetComponentsInChildren<BeastCore>()) beast->destroyedCores().Remove(core);
    }
    // Removing the bone leaves just the current chain in the path. If A links to B and C and both
    // link to D, D is visited twice without an error, whereas A to B and back to A throws.
    path->pop_back();
}

void BeastBone::Regenerate() {
    Engine::Ref<Battle::Beast> beast = GetComponentInParent<Battle::Beast>();
    if (!beast) throw Engine::NullReferenceException(Engine::String("Bone " + name().str() + " is not under a beast."));
    for (const auto& entity : GetComponentsInChildren<Entity>()) {
        Engine::Ref<BeastScale> scale = entity->GetComponent<BeastScale>();
        if (!scale) continue;
        beast->allScales().Add(scale);
        beast->poppedScales().Add(scale);
    }
    for (const auto& barrier : GetComponentsInChildren<BeastBarrier>()) barrier->Show();
    for (const auto& linked : linkedBones) {
        if (!linked) continue;
        // The argument true includes cores on inactive objects, which the search in DieAlong
        // leaves out.
        for (const auto& core : linked->GetComponentsInChildren<BeastCore>(true)) beast->destroyedCores().Add(core);
    }
}

} // namespace DM
