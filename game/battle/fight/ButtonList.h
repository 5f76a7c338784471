#pragma once
// ButtonList: the focusable button group of menus and the fight screen (see
// FocusGroup for the shared rules). Beyond them it keeps a pending list that
// the intention button focuses, logs its focus changes, and on losing the
// focus clears the event system's selection when that is one of its buttons.
#include "engine/core/Ref.h"
#include "game/battle/fight/FocusGroup.h"

namespace DM {

class ButtonList : public FocusGroup<ButtonList> {
    ENGINE_TYPE(ButtonList, MonoBehaviour)
public:
    static constexpr const char* kindName = "Button list";

    // A list waiting to be focused by the intention button (see Update).
    static Engine::Ref<ButtonList> pendingFocusList;

    ButtonList() = default;

protected:
    void Update() override;

private:
    friend class FocusGroup<ButtonList>;
    void OnGainedFocus();
    void OnLosingFocus();
};

} // namespace DM
