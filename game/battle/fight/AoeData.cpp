/*
 * Describes an area record to the type system and applies one rule to both ways of filling it: the
 * constructor and the after-read hook each call Validate.
 */
#include "game/battle/fight/AoeData.h"

#include "engine/core/Exceptions.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/text/Format.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "kelmo/attributes/ConditionalAttributes.h"

namespace DM {

ENGINE_DEFINE_TYPE(AoeData, "DM") {
    type.Field("prefab", &AoeData::prefab);
    type.Field("behavior", &AoeData::behavior);
    type.Field("stepInterval", &AoeData::stepInterval);
    type.Field("scale", &AoeData::scale);
    type.AfterRead(&AoeData::Validate);
    // The condition refers to the field and the enum value by text, so renaming either means
    // changing these strings too.
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(
        type.info(), "stepInterval", Kelmo::ShowIfEnumAttribute("behavior", "StepInterval"));
}

AoeData::AoeData(Engine::Ref<AreaOfEffect> prefab_, AoeBehavior behavior_, int32_t stepInterval_)
    : prefab(std::move(prefab_)), behavior(behavior_), stepInterval(stepInterval_) {
    Validate();
}

void AoeData::Validate() {
    // Other behaviours accept any interval, so the default of 0 passes with None; with
    // StepInterval, 0 throws and 1 is the smallest accepted.
    if (behavior == AoeBehavior::StepInterval && stepInterval < 1)
        throw Engine::ArgumentOutOfRangeException(Engine::Format(
            "An area flashed at a step interval needs an interval of at least 1, not {0}.", stepInterval));
}

} // namespace DM
