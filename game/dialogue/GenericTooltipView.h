#pragma once
// GenericTooltipView: the shared title-and-description panel that explains a
// focused or hovered control. The panel is visible exactly while its canvas
// is enabled; each text sits in a parent object that is shown only while the
// text is non-empty. The panel never moves itself: its place on the screen
// is the layout's.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/Canvas.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class GenericTooltipView : public Engine::MonoBehaviour {
    ENGINE_TYPE(GenericTooltipView, Engine::MonoBehaviour)
public:
    GenericTooltipView() = default;

    // Serialized, in this order.
    Engine::Ref<Kelmo::LocalizedText> titleText;
    Engine::Ref<Kelmo::LocalizedText> descriptionText;
    Engine::Ref<Engine::Canvas> canvas;

    // Enables the canvas. A non-empty title replaces the shown one, a non-null
    // description (empty included) the shown description; each text's parent
    // shows exactly while its new value is non-empty, so an empty title or a
    // null description keeps the old text, hidden.
    void Show(const Engine::String& title, const Engine::String& description);
    // Disables the canvas; the texts keep their values.
    void Hide();

    bool isVisible() const;

private:
    static void SetParentActive(const Engine::Ref<Kelmo::LocalizedText>& text, bool active);
};

} // namespace DM
