/*
 * Offers the tutorial phases static helpers that keep no state: each lookup asks for the live
 * fight or screen again. The lookups chain, with Weapon going through FightAvatar and that through
 * Fight, so the error names the first link that is missing. The coroutines build on each other
 * likewise: ReviveBehindBlack uses BehindBlack, which uses FadeTo. ParkBeast belongs before
 * EnterAndStartLoop, which brings the beast back and sets it moving.
 */
#include "game/battle/fight/tutorials/TutorialHud.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Shortcuts.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/TileModifierListView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/AvatarSpawnPoints.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/IntroMode.h"
#include "game/core/Resource.h"
#include "game/core/ResourceView.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using Engine::Ref;
using Engine::Task;
using Engine::Vector3;

namespace {

// Does not return, so the code after a call to it runs only when the object was found.
[[noreturn]] void Missing(const std::string& what) {
    throw Engine::InvalidOperationException("The tutorial needs " + what + ".");
}

// A HUD element the tutorial works on; `what` names it.
template <class T>
T* Require(T* element, const char* what) {
    // Hands back the pointer it was given, so a check and the use of the element fit in one
    // expression.
    if (!element) throw Engine::NullReferenceException(std::string("The tutorial's HUD element ") + what + " is missing.");
    return element;
}

// The beast itself must not be null; only its spawn points are checked.
Ref<AvatarSpawnPoints> SpawnPoints(const Ref<Battle::Beast>& beast) {
    Ref<AvatarSpawnPoints> points = beast->avatarSpawnPoints();
    if (!points) Missing("the beast's avatar spawn points");
    return points;
}

} // namespace

Ref<FightManager> TutorialHud::Fight() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) Missing("a fight manager in the scene");
    return fight;
}

Ref<FightViewController> TutorialHud::Screen() {
    Ref<FightViewController> screen = FightViewController::instance;
    if (!screen) Missing("the fight screen (a live FightViewController)");
    return screen;
}

Ref<Avatar> TutorialHud::FightAvatar() {
    Ref<Avatar> avatar = Fight()->avatar();
    if (!avatar) Missing("the fight's avatar");
    return avatar;
}

Ref<Battle::Beast> TutorialHud::FightBeast() {
    Ref<Battle::Beast> beast = Fight()->beast();
    if (!beast) Missing("the fight's beast");
    return beast;
}

Ref<WeaponViewController> TutorialHud::Weapon() {
    Ref<WeaponViewController> weapon = FightAvatar()->weapon();
    if (!weapon) Missing("the avatar's weapon controller");
    return weapon;
}

void TutorialHud::SetShown(const Engine::Component* element, bool shown, const char* what) {
    // Switches the whole game object, so other components on it go with the element.
    Require(element, what)->gameObject()->SetActive(shown);
}

void TutorialHud::SetShown(const Engine::GameObject* element, bool shown, const char* what) {
    // The cast drops the parameter's const for SetActive, which changes the object.
    const_cast<Engine::GameObject*>(Require(element, what))->SetActive(shown);
}

void TutorialHud::HideSideViews() {
    // A missing view throws at its own line: the views before it are already hidden by then and
    // those after it are left as they were.
    Ref<FightViewController> hud = Screen();
    SetShown(hud->fleeView.get(), false, "fleeView");
    SetShown(hud->beastConditionViewParent.get(), false, "beastConditionViewParent");
    SetShown(hud->beastTileModifiersView.get(), false, "beastTileModifiersView");
    SetShown(hud->essenceView.get(), false, "essenceView");
    SetShown(hud->companionsView.get(), false, "companionsView");
    SetShown(hud->statusEffectListView.get(), false, "statusEffectListView");
    SetShown(hud->armorInfoListView.get(), false, "armorInfoListView");
}

Ref<Kelmo::ToggleButtonGroup> TutorialHud::WeaponGroup(const Ref<WeaponViewController>& weapon) {
    // The group on the controller's own object comes first; the toggleButtonGroup field is only a
    // fallback, and the error is raised when both are empty.
    Ref<Kelmo::ToggleButtonGroup> group = weapon->GetComponent<Kelmo::ToggleButtonGroup>();
    if (!group) group = weapon->toggleButtonGroup;
    if (!group) Missing("a ToggleButtonGroup on the weapon controller");
    return group;
}

Ref<Kelmo::ToggleButtonGroup> TutorialHud::BeastPanelGroup() {
    Ref<BeastStatsView> panel = Screen()->beastView;
    // Checked apart from the group, so the message tells a missing panel from a panel that has no
    // group.
    if (!panel) Missing("the fight screen's beast panel");
    Ref<Kelmo::ToggleButtonGroup> group = panel->GetComponent<Kelmo::ToggleButtonGroup>();
    if (!group) Missing("a ToggleButtonGroup on the beast panel");
    return group;
}

Ref<ShowTooltipWhenSelected> TutorialHud::TooltipOf(const Engine::Component* element, const char* what) {
    // Two different failures: a null element gives NullReferenceException, an element without the
    // tooltip component gives InvalidOperationException.
    Ref<ShowTooltipWhenSelected> tooltip = Require(element, what)->GetComponent<ShowTooltipWhenSelected>();
    if (!tooltip) Missing(std::string("a ShowTooltipWhenSelected on ") + what);
    return tooltip;
}

Task<> TutorialHud::SlideBack(Ref<Engine::RectTransform> rect, float offset, float duration, Engine::Ease ease) {
    if (!rect) throw Engine::NullReferenceException("The tutorial has no element to slide in.");
    // The present position is taken as home, so the element must be at rest when this is called.
    // With home.x at 100, an offset of 400 starts it at 500 and one of -400 at -300; both end at
    // 100, and y does not change.
    const Engine::Vector2 home = rect->anchoredPosition();
    rect->anchoredPosition(Engine::Vector2(home.x + offset, home.y));
    Task<> sliding = Engine::DOAnchorPosX(rect, home.x, duration)->SetEase(ease)->AsyncWaitForCompletion();
    co_await sliding;
}

Task<> TutorialHud::RevealRow(Ref<ResourceView> row, const char* what) {
    // Activated before the fade so that the row can be seen while its alpha rises.
    SetShown(row.get(), true, what);
    Ref<Engine::CanvasGroup> group = row->gameObject()->AddComponent<Engine::CanvasGroup>();
    // From() swaps the direction: the alpha starts at 0 and ends at the value the new group had.
    Task<> fading = Engine::DOFade(group, 0.0f, kRowRevealSeconds)->From()->AsyncWaitForCompletion();
    co_await fading;
}

Task<> TutorialHud::FadeTo(Ref<Engine::CanvasGroup> group, float alpha, float duration) {
    if (!group) throw Engine::NullReferenceException("The tutorial has no black screen to fade.");
    // Starts from the group's present alpha, so a group already at the target shows no change but
    // still takes the full duration.
    Task<> fading = Engine::DOFade(group, alpha, duration)->AsyncWaitForCompletion();
    co_await fading;
}

void TutorialHud::ParkBeast(const Ref<Battle::Beast>& beast) {
    // A beast without an animator is still moved, just not frozen.
    if (Ref<Engine::Animator> animator = beast->animator()) animator->speed(0.0f);
    // Scales with the arena: an arenaSize of 10 puts the beast at x = 20, until EnterAndStartLoop
    // moves it to the origin.
    beast->transform()->position(Vector3(2.0f * beast->arenaSize, 0.0f, 0.0f));
}

Task<> TutorialHud::EnterAndStartLoop(Ref<FightManager> fight, Ref<Battle::Beast> beast, Ref<Avatar> avatar) {
    const Engine::Vector2 ambush = SpawnPoints(beast)->ambushPoint;
    // Starts half an arena left of the ambush point at the same height: with ambush.x at -3 and an
    // arenaSize of 10, x is -3 - 5 = -8.
    avatar->transform()->position(Vector3(ambush.x - 0.5f * beast->arenaSize, ambush.y, 0.0f));
    Task<> entering = avatar->PlayAdvantageIntro(ambush);
    // The walk-in ends while the beast is still parked, so the two do not meet on screen during
    // it.
    co_await entering;
    Engine::WaitForSeconds pause(kEntryPauseSeconds);
    co_await pause;
    // The beast must be in place and animating again before the loop starts, because ParkBeast
    // left it off screen at speed 0.
    beast->transform()->position(Vector3::zero());
    if (Ref<Engine::Animator> animator = beast->animator()) animator->speed(1.0f);
    // Comes last and is not waited for, so this task completes while the fight goes on and the
    // caller can carry on at once.
    fight->RunFightLoop(static_cast<int32_t>(IntroMode::Standard));
}

Task<> TutorialHud::BehindBlack(Ref<Engine::CanvasGroup> fadeToBlack, std::function<void()> whileDark) {
    Task<> darkening = FadeTo(fadeToBlack, 1.0f, kBlackFadeSeconds);
    // Must finish before whileDark runs, or the changes would be seen happening.
    co_await darkening;
    // Runs to its end before the hold begins. Work it merely launches is not awaited and has the
    // 0.5 s hold before the screen starts to clear; the whole passage takes 1 + 0.5 + 1 = 2.5 s.
    whileDark();
    Engine::WaitForSeconds hold(kBlackHoldSeconds);
    co_await hold;
    Task<> brightening = FadeTo(fadeToBlack, 0.0f, kBlackFadeSeconds);
    co_await brightening;
}

Task<> TutorialHud::ReviveBehindBlack(Ref<Engine::CanvasGroup> fadeToBlack) {
    // Both lookups come before the fade, so a missing avatar or beast throws while the screen is
    // still clear.
    Ref<Avatar> avatar = FightAvatar();
    Ref<Battle::Beast> beast = FightBeast();
    // Captures the references by value, because the lambda runs a full fade later.
    Task<> reviving = BehindBlack(fadeToBlack, [avatar, beast] {
        // Launched without waiting, since whileDark is a plain function; the move and the refill
        // follow without waiting for the revival to complete.
        Engine::FireAndForget(avatar->entity()->Resurrect(0));
        const Engine::Vector2 start = SpawnPoints(beast)->startPoint;
        avatar->transform()->position(Vector3(start.x, start.y, 0.0f));
        Engine::FireAndForget(avatar->actions()->FillToMax());
    });
    co_await reviving;
}

} // namespace DM
