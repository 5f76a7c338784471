#pragma once
// CompanionView: one companion's icon on the battle HUD. Its tooltip shows
// the companion's name and battle ability while the icon is selected or
// pointed at; the icon greys out and stops reacting on the companion's next
// used-changed event (its state is not read from the current flag).
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Image.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class BattleCompanion;

namespace Battle {

class CompanionView : public Engine::MonoBehaviour,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler {
    ENGINE_TYPE(CompanionView, Engine::MonoBehaviour)
public:
    // The icon's alpha once its companion is used.
    static constexpr float kUsedAlpha = 0.5f;

    CompanionView() = default;

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Kelmo::ToggleButton> toggleButton;
    Engine::Ref<GenericTooltipView> tooltipView;
    // The companion shown.
    Engine::Ref<BattleCompanion> companion;

    // The label the companion's icon is loaded under.
    static Engine::String IconLabel(const Engine::Ref<BattleCompanion>& companion);

    // Remembers the companion, loads its icon, then listens to its used-changed event.
    Engine::Task<> Init(Engine::Ref<BattleCompanion> companion);
    void OnUsedChanged(bool used);
    void OnSelect();
    void OnDeselect();
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTooltip();
};

} // namespace Battle
} // namespace DM
