#pragma once
// TooltipData: the explanation of one trigger of an ability, with an optional
// variant shown while the ability is upgraded.
#include <cstdint>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace DM {

// What sets an ability's effect off; the trigger views map each one to an icon and a name.
enum class AbilityTrigger : int32_t {
    OnFire = 0,
    OnImpact = 1,
    OnBounce = 2,
    OnPierce = 3,
    OnGrind = 4,
    OnStep = 5,
    OnEndMove = 6,
    OnDealtDamage = 7,
    OnAreaOfEffect = 8,
    OnTurnBegin = 9,
    OnAttach = 10,
};

struct TooltipData {
    ENGINE_TYPE(TooltipData, void)
public:
    AbilityTrigger trigger = AbilityTrigger::OnFire;
    Engine::String text;
    Engine::String upgradedText;

    // The upgraded text when upgraded and it holds more than white space, else the plain text.
    Engine::String GetText(bool upgraded) const;
};

} // namespace DM
