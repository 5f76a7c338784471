#pragma once
// MapPinView: a pin of the expedition map (or the pin icon drawn on an
// expedition panel, a "static icon"). A map pin shows the free expedition of
// its biome at its index, or, as a quest pin, the quest expedition whose
// quest's asset name is the pin object's name; it hides without one, and a
// map pin also hides a quest that cannot be departed on yet, which a static
// icon shows in the locked colour instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ExpeditionData.h"

namespace DM {

class MapPinView : public Engine::MonoBehaviour, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler {
    ENGINE_TYPE(MapPinView, Engine::MonoBehaviour)
public:
    static constexpr const char* HighlightTrigger = "Highlight";
    static constexpr const char* NormalTrigger = "Normal";
    static int32_t highlightHash();
    static int32_t normalHash();

    MapPinView() = default;

    // Set (not added to) by the panel of the shown expedition, so a pin
    // reports to one panel.
    Engine::Delegate<void()> onPointerEntered;
    Engine::Delegate<void()> onPointerExited;
    // Serialized.
    bool isQuestPin = false;
    bool isStaticIcon = false;
    // The pin's own rectangle (taken from its object when not set).
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Animator> animator;
    std::vector<Engine::Ref<Engine::Graphic>> graphics;
    Engine::Color freeColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color questColor{1.0f, 0.8f, 0.2f, 1.0f};
    Engine::Color lockedColor{0.5f, 0.5f, 0.5f, 1.0f};

    const std::shared_ptr<ExpeditionData>& expedition() const noexcept { return expedition_; }
    bool locked() const noexcept { return locked_; }

    // Shows the expedition (hides the pin for none) in its colour.
    void SetExpedition(std::shared_ptr<ExpeditionData> e);
    void SetColor(Engine::Color c);
    // The highlight, unless locked.
    void Select();
    void Deselect();
    // The pin's anchored position (zero without a rectangle).
    Engine::Vector2 anchoredPosition() const;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    // The pointer handling without an event.
    void OnPointerEnter();
    void OnPointerExit();

protected:
    void Awake() override;

private:
    void FireTrigger(int32_t hash);

    std::shared_ptr<ExpeditionData> expedition_;
    bool locked_ = false;
};

} // namespace DM
