/*
 * Keeps a condition bar in step with a beast. Changes of the buildup drive the fill and the
 * visibility, while gaining the condition, losing it and its duration running down drive the
 * state, from which UpdateTexts derives texts, colours and animator triggers. SetBeast makes the
 * subscriptions to beast and buildup and ClearBeast undoes them, also on destruction. The duration
 * is followed separately, from the gain of the condition to its loss.
 */
#include "game/battle/beast/BeastConditionView.h"

#include <algorithm>
#include <utility>

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector2.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastConditionView, "DM") {
    type.Field("conditionType", &BeastConditionView::conditionType);
    type.Field("barAnimTime", &BeastConditionView::barAnimTime);
    type.Field("textField", &BeastConditionView::textField);
    type.Field("textFieldEvent", &BeastConditionView::textFieldEvent);
    type.Field("subtextField", &BeastConditionView::subtextField);
    type.Field("subtextFieldEvent", &BeastConditionView::subtextFieldEvent);
    type.Field("frameImage", &BeastConditionView::frameImage);
    type.Field("fillImage", &BeastConditionView::fillImage);
    type.Field("highlightImage", &BeastConditionView::highlightImage);
    type.Field("alertView", &BeastConditionView::alertView);
    type.Field("fillRect", &BeastConditionView::fillRect);
    type.Field("normalBar", &BeastConditionView::normalBar);
    type.Field("normalText", &BeastConditionView::normalText);
    type.Field("activeBar", &BeastConditionView::activeBar);
    type.Field("activeText", &BeastConditionView::activeText);
    type.Field("normalString", &BeastConditionView::normalString);
    type.Field("activeString", &BeastConditionView::activeString);
    type.Field("fadingString", &BeastConditionView::fadingString);
    type.Field("buildupFormat", &BeastConditionView::buildupFormat);
    type.Field("animationToken", &BeastConditionView::animationToken);
}

namespace {
using ChangeHandler = Engine::Delegate<void(std::shared_ptr<ResourceChangeRecord>)>;
using GainHandler = Engine::Delegate<Engine::Task<>(Engine::Ref<BeastCondition>)>;
using LoseHandler = Engine::Delegate<void(Engine::Ref<BeastCondition>)>;
} // namespace

int32_t BeastConditionView::appearTriggerId() {
    // Hashed on the first call and then shared by all bars, as are the two ids below.
    static const int32_t id = Engine::Animator::StringToHash(AppearTrigger);
    return id;
}

int32_t BeastConditionView::activeTriggerId() {
    static const int32_t id = Engine::Animator::StringToHash(ActiveTrigger);
    return id;
}

int32_t BeastConditionView::emptyTriggerId() {
    static const int32_t id = Engine::Animator::StringToHash(EmptyTrigger);
    return id;
}

void BeastConditionView::Awake() { animator_ = GetComponent<Engine::Animator>(); }

void BeastConditionView::OnDestroy() { ClearBeast(); }

// The anchor is where the shown fraction is stored, so a new fill can start from wherever an
// interrupted one stopped.
float BeastConditionView::percent() const { return fillRect->anchorMax().x; }

void BeastConditionView::percent(float value) {
    Engine::Vector2 anchor = fillRect->anchorMax();
    anchor.x = Engine::Mathf::Clamp01(value);
    fillRect->anchorMax(anchor);
}

void BeastConditionView::SetTrigger(int32_t id) {
    if (Engine::Animator* a = animator_.get()) a->SetTrigger(id);
}

void BeastConditionView::SetBeast(Engine::Ref<Battle::Beast> beast) {
    // The buildup is tested as well, so its subscription is dropped even if the beast reference no
    // longer tests as set.
    if (beast_ || conditionBuildup_) ClearBeast();
    beast_ = std::move(beast);
    if (!beast_) return;
    conditionBuildup_ = beast_->GetConditionBuildup(conditionType);
    beast_->onGainCondition->Add(GainHandler(this, &BeastConditionView::OnBeastGainCondition));
    beast_->onLoseCondition->Add(LoseHandler(this, &BeastConditionView::OnBeastLoseCondition));
    // A beast without a buildup for this condition is still watched for gains and losses, but the
    // bar is not reset or hidden here.
    if (!conditionBuildup_) return;
    conditionBuildup_->onChange->Add(ChangeHandler(this, &BeastConditionView::OnChangeAmount));
    percent(0.0f);
    // Must precede UpdateTexts, which picks its texts and colours by the state.
    state_ = BuildingUp;
    UpdateTexts();
    gameObject()->SetActive(false);
}

void BeastConditionView::ClearBeast() {
    // The beast and the buildup are checked separately, since a watched beast may have no buildup
    // for this condition.
    if (Battle::Beast* watched = beast_.unchecked()) {
        watched->onGainCondition->Remove(GainHandler(this, &BeastConditionView::OnBeastGainCondition));
        watched->onLoseCondition->Remove(LoseHandler(this, &BeastConditionView::OnBeastLoseCondition));
    }
    if (conditionBuildup_) conditionBuildup_->onChange->Remove(ChangeHandler(this, &BeastConditionView::OnChangeAmount));
    beast_ = nullptr;
    conditionBuildup_.reset();
}

void BeastConditionView::OnChangeAmount(std::shared_ptr<ResourceChangeRecord> change) {
    // An emptied buildup starts no fill and leaves the texts alone. HideCo takes a new token,
    // which also stops a fill still in progress.
    if (change->resultAmount == 0) {
        if (gameObject()->activeInHierarchy()) {
            StartCoroutine(HideCo());
        } else {
            // Already hidden: only a running fill is cancelled.
            ++animationToken;
        }
        SetTrigger(emptyTriggerId());
        return;
    }
    // A change from 0 to 2 shows the bar, while 2 to 3 does not replay the appearance. Activation
    // has to come before the check below, or the first fill would jump instead of animating.
    if (change->resultAmount > 0 && change->previousAmount == 0) {
        gameObject()->SetActive(true);
        SetTrigger(appearTriggerId());
    }
    if (gameObject()->activeInHierarchy()) {
        // Starts from the fraction on screen, not from the previous amount, so a change during a
        // running fill causes no jump.
        StartCoroutine(AnimateFillCo(percent(), conditionBuildup_->percent()));
    } else {
        // A bar under a hidden parent cannot animate: it shows the end state.
        ++animationToken;
        percent(conditionBuildup_->percent());
    }
    UpdateTexts();
}

Engine::Coroutine BeastConditionView::AnimateFillCo(float from, float to) {
    const int32_t token = ++animationToken;
    float t = 0.0f;
    // A barAnimTime of 0 or less skips the loop, so the bar stays where it was and the division
    // below is not reached.
    while (t < barAnimTime) {
        t += Engine::Time::deltaTime();
        // The ratio is capped so the last step lands on the full time: with 0.2 s and frames of
        // 0.06 s it runs 0.3, 0.6, 0.9 and then 1 instead of 1.2.
        const float eased = Kelmo::ZeRere::SmoothOutElastic(std::min(1.0f, t / barAnimTime));
        // The eased value may pass 1: from 0.2 to 0.6 an eased 1.1 gives 0.64. Whatever leaves the
        // range from 0 to 1 is clamped by the setter.
        percent(from + (to - from) * eased);
        co_yield nullptr;
        // Tested right after resuming, so a superseded fill writes nothing more over its
        // successor's values.
        if (animationToken != token) co_return;
    }
}

Engine::Coroutine BeastConditionView::HideCo() {
    const int32_t token = ++animationToken;
    co_yield Engine::WaitForSeconds(HideDelay);
    if (animationToken == token) gameObject()->SetActive(false);
}

Engine::Task<> BeastConditionView::OnBeastGainCondition(Engine::Ref<BeastCondition> condition) {
    // The beast's event is not specific to this bar, so conditions of other kinds are passed over.
    if (!condition || condition->conditionType() != conditionType) co_return;
    condition->duration()->onChange->Add(ChangeHandler(this, &BeastConditionView::OnDurationChange));
    state_ = Active;
    UpdateTexts();
    Engine::Task<> shown = alertView->ShowAlert();
    // Keeps this handler's task open until the alert is done; the bar already shows the active
    // state by then.
    co_await shown;
}

void BeastConditionView::OnDurationChange(std::shared_ptr<ResourceChangeRecord> change) {
    // The duration starts at 2, so the first turn end brings 1 and switches to Fading. The second
    // brings 0 and passes through here again.
    if (change->resultAmount > 1) return;
    state_ = Fading;
    UpdateTexts();
}

void BeastConditionView::OnBeastLoseCondition(Engine::Ref<BeastCondition> condition) {
    if (!condition || condition->conditionType() != conditionType) return;
    if (const std::shared_ptr<Resource>& duration = condition->duration())
        duration->onChange->Remove(ChangeHandler(this, &BeastConditionView::OnDurationChange));
    // Only the state changes here; texts and colours follow with the next UpdateTexts.
    state_ = BuildingUp;
}

void BeastConditionView::UpdateTexts() {
    const bool building = state_ == BuildingUp;
    const Engine::Color text = building ? normalText : activeText;
    const Engine::Color bar = building ? normalBar : activeBar;
    frameImage->color(text);
    textField->color(text);
    subtextField->color(text);
    fillImage->color(bar);
    switch (state_) {
        case BuildingUp: {
            // Without a buildup the text is formatted with 0 and 0 instead of reading through a
            // null pointer.
            const int32_t amount = conditionBuildup_ ? conditionBuildup_->amount() : 0;
            const int32_t max = conditionBuildup_ ? conditionBuildup_->max() : 0;
            textFieldEvent->SetString(buildupFormat, amount, max);
            subtextField->gameObject()->SetActive(true);
            subtextFieldEvent->SetString(normalString);
            break;
        }
        case Active:
            textFieldEvent->SetString(activeString);
            subtextField->gameObject()->SetActive(false);
            highlightImage->color(activeBar);
            SetTrigger(activeTriggerId());
            break;
        // Takes Fading and any other number given to the state setter. The main text stays that of
        // Active, and the subtext hidden there comes back with the fading string.
        default:
            textFieldEvent->SetString(activeString);
            subtextField->gameObject()->SetActive(true);
            subtextFieldEvent->SetString(fadingString);
            SetTrigger(appearTriggerId());
            break;
    }
}

} // namespace DM
