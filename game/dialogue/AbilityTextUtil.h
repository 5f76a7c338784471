#pragma once
// AbilityTextUtil: turns an authored ability text into display text by
// putting each variable's current value in place of its placeholder.
//
// A placeholder is the variable id in square brackets, "[damage]" (an id
// starts with a letter or underscore, then letters, digits and underscores).
// The value is styled by how it compares with the variable's base value for
// the shown upgrade state: BelowFormat, AboveFormat or EqualFormat, each a
// composite format of one argument.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/AbilityData.h"

namespace DM {

class AbilityTextUtil {
public:
    static constexpr const char* BelowFormat = "<color=#E0604C>{0}</color>";
    static constexpr const char* AboveFormat = "<color=#62C46E>{0}</color>";
    static constexpr const char* EqualFormat = "<b>{0}</b>";

    // Completes at once. Every placeholder is found in `text` before any is
    // replaced; each match then replaces every occurrence of itself. An id the
    // ability lacks faults the task with the ability's ArgumentException; no
    // ability faults it with NullReferenceException.
    static Engine::Task<Engine::String> BuildTooltipString(Engine::Ref<AbilityData> ability, Engine::String text,
                                                           bool upgraded);
};

} // namespace DM
