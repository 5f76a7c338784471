#pragma once
// ChoiceView: one pooled button of the choice screen. It shows a Choice and
// hands it to its single click handler, which the screen assigns (never adds)
// each time it shows the view, so a reused view answers one handler only.
//
// The view listens to its button's clicks itself when the button is a
// Button (content cannot wire listeners); a button that is not interactable
// raises no click.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Selectable.h"
#include "game/dialogue/Choice.h"

namespace DM {

class ChoiceView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ChoiceView, Engine::MonoBehaviour)
public:
    using ClickHandler = Engine::Delegate<void(std::shared_ptr<Choice>)>;

    ChoiceView() = default;

    // The one handler of a click; assigned by the choice screen.
    ClickHandler onClick;
    // Serialized.
    Engine::Ref<Engine::TMP_Text> label;
    Engine::Ref<Engine::Selectable> button;
    // The choice shown.
    std::shared_ptr<Choice> choice;

    // Stores the choice, shows its text and makes the button interactable
    // exactly when it is available. NullReferenceException for no choice.
    void ShowChoice(std::shared_ptr<Choice> value);
    // The button's handler: hands the stored choice to onClick, when set.
    void OnClick();

protected:
    void Awake() override;
};

} // namespace DM
