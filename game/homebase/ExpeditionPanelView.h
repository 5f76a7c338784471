#pragma once
// ExpeditionPanelView: one expedition of the expedition list: its title, its
// description (or its quest's clue progress), the renown the player lacks and
// the motes a free hunt can drop. A locked panel (renown or clues short)
// ignores clicks. The panel and the expedition's map pin highlight each
// other; pointing at the pin scrolls the panel into view.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/data/ExpeditionData.h"
#include "game/data/SparkData.h"
#include "game/homebase/MapPinView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/scrolling/ScrollToSelected.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class ExpeditionPanelView : public Engine::MonoBehaviour,
                            public Engine::IPointerEnterHandler,
                            public Engine::IPointerExitHandler {
    ENGINE_TYPE(ExpeditionPanelView, Engine::MonoBehaviour)
public:
    ExpeditionPanelView() = default;

    Engine::Action<std::shared_ptr<ExpeditionData>> onChooseExpedition;
    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> button;
    // General
    Engine::Ref<Kelmo::LocalizedText> titleText;
    Engine::Ref<Kelmo::LocalizedText> descriptionText;
    // The pin icon drawn on the panel.
    Engine::Ref<MapPinView> pinView;
    Engine::Ref<Kelmo::ScrollToSelected> autoScroller;
    // Renown
    Engine::Ref<Engine::GameObject> renownContainer;
    // One argument: the renown level the quest requires.
    Engine::Ref<Kelmo::LocalizedText> notEnoughRenownText;
    // Clues
    Engine::Ref<Engine::GameObject> clueContainer;
    Engine::Ref<Kelmo::PrefabPool> cluePool;
    // Rewards
    Engine::Ref<Engine::GameObject> rewardContainer;
    Engine::Ref<Kelmo::PrefabPool> moteRewardPool;

    const Engine::Ref<MapPinView>& mapPin() const noexcept { return mapPin_; }
    const std::shared_ptr<ExpeditionData>& expedition() const noexcept { return expedition_; }
    const std::vector<Engine::Ref<SparkData>>& motes() const noexcept { return motes_; }
    bool locked() const noexcept { return locked_; }

    // Takes over the map pin's pointer callbacks (the pin reports to this panel only).
    void Initialize(std::shared_ptr<ExpeditionData> e, std::vector<Engine::Ref<SparkData>> motes,
                    Engine::Ref<MapPinView> mapPin);
    // Shows the expedition and decides the lock.
    void Refresh();

    void OnClick();
    void Highlight();
    void Unhighlight();
    void OnPointerEnterMapPin();
    void OnPointerExitMapPin();

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    // The pointer handling without an event: only the pins follow.
    void OnPointerEnter();
    void OnPointerExit();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSelect();
    void OnDeselect();
    void ShowDescription(const Engine::String& description);

    Engine::Ref<MapPinView> mapPin_;
    std::shared_ptr<ExpeditionData> expedition_;
    std::vector<Engine::Ref<SparkData>> motes_;
    bool locked_ = false;
    // Identities of the callbacks handed to the map pin.
    char enterIdentity_ = 0;
    char exitIdentity_ = 0;
};

} // namespace DM
