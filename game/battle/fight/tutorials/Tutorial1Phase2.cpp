/*
 * Brings back part of the screen that Tutorial1Phase1 hid, in two awaited animations. Begin runs
 * as a detached coroutine: it trims the beast panel to name and element and fades them in, then
 * shows the ability row with one button and slides that in. NextPhase is called only after the
 * slide.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase2.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase2, "DM") {
    type.Field("revealFadeDuration", &Tutorial1Phase2::revealFadeDuration);
    type.Field("revealHoldDuration", &Tutorial1Phase2::revealHoldDuration);
    type.Field("buttonSlideDuration", &Tutorial1Phase2::buttonSlideDuration);
    type.Field("buttonSlideEase", &Tutorial1Phase2::buttonSlideEase);
}

void Tutorial1Phase2::OnBegin() { Engine::FireAndForget(Begin()); }

Engine::Task<> Tutorial1Phase2::Begin() {
    const std::shared_ptr<Tutorial1Phase2> self = Engine::SharedFrom(this);
    Engine::Ref<BeastStatsView> panel = TutorialHud::Screen()->beastView;
    TutorialHud::SetShown(panel.get(), true, "beastView");
    // The panel itself is on from here, so the rows not yet taught have to be hidden one by one;
    // Tutorial1Phase6 reveals defense and Tutorial1Phase9 strength.
    TutorialHud::SetShown(panel->levelView.get(), false, "the level row");
    TutorialHud::SetShown(panel->aggroView.get(), false, "the aggro row");
    TutorialHud::SetShown(panel->strengthView.get(), false, "the strength row");
    TutorialHud::SetShown(panel->defenseView.get(), false, "the defense row");
    TutorialHud::SetShown(panel->nameField.get(), true, "the beast's name");
    TutorialHud::SetShown(panel->elementView.get(), true, "the beast's element");

    Engine::Ref<Engine::CanvasGroup> nameGroup = panel->nameField->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Ref<Engine::CanvasGroup> elementGroup = panel->elementView->gameObject()->AddComponent<Engine::CanvasGroup>();
    std::shared_ptr<Engine::Sequence> reveal = Engine::Tweens::Sequence();
    // From() turns the tween round: alpha starts at 0 and rises to the group's present value. Both
    // start at time 0 and so run together; with the defaults the fade ends at 0.5 s and the
    // appended hold at 0.85 s.
    reveal->Insert(0.0f, Engine::DOFade(nameGroup, 0.0f, revealFadeDuration)->From());
    reveal->Insert(0.0f, Engine::DOFade(elementGroup, 0.0f, revealFadeDuration)->From());
    reveal->AppendInterval(revealHoldDuration);
    Engine::Task<> revealing = reveal->AsyncWaitForCompletion();
    co_await revealing;

    Engine::Ref<WeaponViewController> weapon = TutorialHud::Weapon();
    const std::vector<Engine::Ref<PlayerAbilityView>>& buttons = weapon->abilityViews;
    if (buttons.empty() || !buttons[0])
        throw Engine::InvalidOperationException("The tutorial needs the weapon controller's ability buttons.");
    // Starts at 1 to spare the first button, and runs before the row is shown so the others do not
    // appear with it.
    for (std::size_t i = 1; i < buttons.size(); ++i) TutorialHud::SetShown(buttons[i].get(), false, "an ability button");
    TutorialHud::SetShown(buttons[0]->transform()->parent(), true, "the ability row");

    // GetChild(0) below needs a child: the slide moves the button's first child, not the button
    // itself.
    if (buttons[0]->transform()->childCount() == 0)
        throw Engine::InvalidOperationException("The first ability button has nothing to slide in.");
    Engine::Ref<Engine::RectTransform> face = buttons[0]->transform()->GetChild(0)->GetComponent<Engine::RectTransform>();
    Engine::Task<> sliding = TutorialHud::SlideBack(face, -TutorialHud::kSlideOffset, buttonSlideDuration,
                                                     static_cast<Engine::Ease>(buttonSlideEase));
    co_await sliding;

    // Rebuilt once the row has its final set of buttons, before the next phase begins.
    TutorialHud::WeaponGroup(weapon)->BuildSortedToggleList();
    NextPhase();
}

} // namespace DM
