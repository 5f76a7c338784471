#pragma once
// EssenceView: the HUD label of the avatar's essence. It shows only while the
// avatar has one, follows every change of it, and shows its tooltip while
// hovered.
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

    // Follows the avatar (none allowed), leaving the one followed before.
    void SetAvatar(Engine::Ref<Avatar> avatar);
    void OnEssenceChanged(Engine::Ref<Essence> essence);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
};

} // namespace DM
