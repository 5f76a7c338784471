#pragma once
// BeastConditionView: one bar of the fight screen per beast condition. It
// fills with the beast's buildup of its condition (an elastic ease over
// barAnimTime of engine time), announces the condition when it triggers,
// marks the condition's last turn and hides 0.2 s after the buildup empties.
//
// The bar stays hidden until its buildup first rises. Its fill animation and
// its pending hide share one generation counter (animationToken): a newer
// fill or hide silently supersedes the running one, so a refill within the
// 0.2 s keeps the bar shown.
#include <cstdint>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/fight/TextAlertView.h"
#include "game/data/BeastConditionType.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class BeastCondition;
class Resource;
class ResourceChangeRecord;
namespace Battle {
class Beast;
}

class BeastConditionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastConditionView, MonoBehaviour)
public:
    // The view animator's triggers.
    static constexpr const char* AppearTrigger = "Appear";
    static constexpr const char* ActiveTrigger = "Active";
    static constexpr const char* EmptyTrigger = "Empty";
    static int32_t appearTriggerId();
    static int32_t activeTriggerId();
    static int32_t emptyTriggerId();
    // How long an empty bar stays before it hides, in scaled seconds.
    static constexpr float HideDelay = 0.2f;

    enum State : int32_t { BuildingUp = 0, Active = 1, Fading = 2 };

    BeastConditionView() = default;

    // Serialized.
    BeastConditionType conditionType = BeastConditionType::Anger;
    float barAnimTime = 0.2f;
    Engine::Ref<Engine::TMP_Text> textField;
    // Drives textField's string; a serialized reference (never looked up).
    Engine::Ref<Kelmo::LocalizedText> textFieldEvent;
    Engine::Ref<Engine::TMP_Text> subtextField;
    Engine::Ref<Kelmo::LocalizedText> subtextFieldEvent;
    Engine::Ref<Engine::Graphic> frameImage;
    Engine::Ref<Engine::Graphic> fillImage;
    Engine::Ref<Engine::Graphic> highlightImage;
    Engine::Ref<TextAlertView> alertView;
    Engine::Ref<Engine::RectTransform> fillRect;
    Engine::Color normalBar = Engine::Color::black();
    Engine::Color normalText = Engine::Color::white();
    Engine::Color activeBar = Engine::Color::white();
    Engine::Color activeText = Engine::Color::black();
    Engine::String normalString = "";
    Engine::String activeString = "";
    Engine::String fadingString = "";
    // Formatted with the buildup amount and its maximum.
    Engine::String buildupFormat = "";

    // Generation count of the fill and hide coroutines.
    int32_t animationToken = 0;

    // Found on awake; a bar without one animates nothing but its fill.
    const Engine::Ref<Engine::Animator>& animator() const noexcept { return animator_; }
    const Engine::Ref<Battle::Beast>& beast() const noexcept { return beast_; }
    const std::shared_ptr<Resource>& conditionBuildup() const noexcept { return conditionBuildup_; }
    int32_t state() const noexcept { return state_; }
    void state(int32_t value) noexcept { state_ = value; }
    // The shown fraction: fillRect's anchor maximum x, clamped to [0, 1].
    float percent() const;
    void percent(float value);

    // Watches the beast (after forgetting any earlier one); null watches nothing.
    void SetBeast(Engine::Ref<Battle::Beast> beast);
    // Unsubscribes from the beast and its buildup and forgets both; a
    // condition's duration subscription stays until the condition is lost.
    void ClearBeast();

    void OnChangeAmount(std::shared_ptr<ResourceChangeRecord> change);
    Engine::Task<> OnBeastGainCondition(Engine::Ref<BeastCondition> condition);
    void OnBeastLoseCondition(Engine::Ref<BeastCondition> condition);
    void OnDurationChange(std::shared_ptr<ResourceChangeRecord> change);
    void UpdateTexts();

    Engine::Coroutine AnimateFillCo(float from, float to);
    Engine::Coroutine HideCo();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetTrigger(int32_t id);

    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Battle::Beast> beast_;
    std::shared_ptr<Resource> conditionBuildup_;
    int32_t state_ = BuildingUp;
};

} // namespace DM
