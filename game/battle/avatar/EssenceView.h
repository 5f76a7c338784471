#pragma once
// EssenceView: the HUD label of the avatar's essence. It hides while the
// avatar has none, follows every change of it, and shows its tooltip while
// hovered.
//
// Whether the label is on screen at all belongs to the HUD's layout (a
// tutorial hides it before the fight screen binds): loading and binding only
// ever hide it, and only a change of the essence itself brings it back.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class Avatar;
class Essence;
class EssenceTooltipView;

class EssenceView : public Engine::MonoBehaviour,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler {
    ENGINE_TYPE(EssenceView, MonoBehaviour)
public:
    EssenceView() = default;

    // Serialized, in this order.
    // Its one format argument takes the essence's name.
    Engine::Ref<Kelmo::LocalizedText> labelStringEvent;
    Engine::Ref<EssenceTooltipView> tooltipView;
    Engine::String noneString;

    Engine::Ref<Avatar> avatar;

    // Follows the avatar (none allowed), leaving the one followed before;
    // shows its essence, hiding the view when it has none.
    void SetAvatar(Engine::Ref<Avatar> avatar);
    // The avatar's essence changed: the view is active exactly when there is one.
    void OnEssenceChanged(Engine::Ref<Essence> essence);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ShowEssence(const Engine::Ref<Essence>& essence, bool mayActivate);
};

} // namespace DM
