#pragma once
// BeastModifierView: one pooled line of the beast panel that tells a beast's
// strength or weakness: the kind's format filled with the condition's text.
// Until a modifier is shown it reads unknownString.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/BeastConditionType.h"
#include "game/data/BeastModifier.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class BeastModifierView : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastModifierView, Engine::MonoBehaviour)
public:
    BeastModifierView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> textStringEvent;
    // Base strings: shown while hidden, and the formats of kind 1 (strength)
    // and kind 2 (weakness), each with the condition as {0}.
    Engine::String unknownString = "";
    Engine::String firstKindString = "";
    Engine::String secondKindString = "";
    // Condition strings, one per condition.
    Engine::String angerString = "";
    Engine::String scarString = "";
    Engine::String slowString = "";
    Engine::String stunString = "";
    Engine::String weakString = "";

    // The modifier shown; none until set.
    std::shared_ptr<BeastModifier> modifier;

    void DisplayUnknown();
    // The condition's key for 0 to 4; none (a null string) for any other value.
    Engine::Task<Engine::String> GetConditionString(BeastConditionType condition);
    // Fire-and-forget: stores the modifier and, when there is one, shows its
    // text. A kind other than strength or weakness fails the update with
    // NotImplementedException (logged); the line keeps what it showed.
    void SetModifier(std::shared_ptr<BeastModifier> value);

private:
    Engine::Task<> SetModifierAsync(std::shared_ptr<BeastModifier> value);
};

} // namespace DM
