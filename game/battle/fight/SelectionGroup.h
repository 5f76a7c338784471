#pragma once
// SelectionGroup: the focusable button group with its own focus slot,
// separate from the button lists' (see FocusGroup for the shared rules). It
// keeps no pending group, logs nothing when it gains or loses the focus, and
// losing the focus leaves the event system's selection alone. Its Update
// only clears the one-frame guard while focused.
#include "game/battle/fight/FocusGroup.h"

namespace DM {

class SelectionGroup : public FocusGroup<SelectionGroup> {
    ENGINE_TYPE(SelectionGroup, MonoBehaviour)
public:
    static constexpr const char* kindName = "Selection group";

    SelectionGroup() = default;

protected:
    void Update() override;

private:
    friend class FocusGroup<SelectionGroup>;
    void OnGainedFocus() {}
    void OnLosingFocus() {}
};

} // namespace DM
