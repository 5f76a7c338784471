#pragma once
// TutorialHud: what the tutorial fights do to the fight and its screen, shared
// by both tutorials' phases: reaching the fight, the HUD and the weapon
// controller with clear errors when one is missing, hiding and showing HUD
// elements (deactivating or activating their objects), the slide and fade
// reveals, the staged entry that opens a tutorial fight and the revival of a
// fallen avatar behind a black screen.
//
// Every tween and wait runs on scaled engine time; canvas groups used for
// fades are added to the revealed objects when they are revealed.
#include <cstdint>
#include <functional>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Kelmo {
class ToggleButtonGroup;
}

namespace DM {

class Avatar;
class FightManager;
class FightViewController;
class ResourceView;
class ShowTooltipWhenSelected;
class WeaponViewController;
namespace Battle {
class Beast;
}

class TutorialHud {
public:
    // How far left (or right) of their place the sliding elements start.
    static constexpr float kSlideOffset = 400.0f;
    // The fade-in of a revealed stat row.
    static constexpr float kRowRevealSeconds = 0.5f;
    // The black-screen revival: fade out, pause, fade back in.
    static constexpr float kBlackFadeSeconds = 1.0f;
    static constexpr float kBlackHoldSeconds = 0.5f;
    // The pause between the avatar's entry and the beast's arrival.
    static constexpr float kEntryPauseSeconds = 0.5f;

    TutorialHud() = delete;

    // The scene's fight, its screen, the fight's avatar and its weapon
    // controller; InvalidOperationException when one is missing.
    static Engine::Ref<FightManager> Fight();
    static Engine::Ref<FightViewController> Screen();
    static Engine::Ref<Avatar> FightAvatar();
    static Engine::Ref<Battle::Beast> FightBeast();
    static Engine::Ref<WeaponViewController> Weapon();

    // Activates or deactivates the element's object; `what` names it in the
    // NullReferenceException of a missing element.
    static void SetShown(const Engine::Component* element, bool shown, const char* what);
    static void SetShown(const Engine::GameObject* element, bool shown, const char* what);

    // Hides the rampage counter, the condition bars, the tile modifiers and
    // the player's essence, companions, statuses and armour.
    static void HideSideViews();

    // The weapon controller's button group (the one on its object, as equipping found it).
    static Engine::Ref<Kelmo::ToggleButtonGroup> WeaponGroup(const Engine::Ref<WeaponViewController>& weapon);
    // The group on the beast panel's object.
    static Engine::Ref<Kelmo::ToggleButtonGroup> BeastPanelGroup();
    // The tooltip of a stat row or of the rampage counter.
    static Engine::Ref<ShowTooltipWhenSelected> TooltipOf(const Engine::Component* element, const char* what);

    // Moves the element `offset` along x and tweens its anchored x back.
    static Engine::Task<> SlideBack(Engine::Ref<Engine::RectTransform> rect, float offset, float duration, Engine::Ease ease);
    // Shows the row, adds a canvas group to it and fades that in from 0.
    static Engine::Task<> RevealRow(Engine::Ref<ResourceView> row, const char* what);
    static Engine::Task<> FadeTo(Engine::Ref<Engine::CanvasGroup> group, float alpha, float duration);

    // Freezes the beast and parks it off screen, right of the arena.
    static void ParkBeast(const Engine::Ref<Battle::Beast>& beast);
    // The staged opening: the avatar walks in from left of the ambush point,
    // a pause, the beast comes back and wakes, and the round loop starts
    // (standard opening, not awaited).
    static Engine::Task<> EnterAndStartLoop(Engine::Ref<FightManager> fight, Engine::Ref<Battle::Beast> beast,
                                            Engine::Ref<Avatar> avatar);
    // Fades the black screen in, runs `whileDark`, pauses and fades back.
    static Engine::Task<> BehindBlack(Engine::Ref<Engine::CanvasGroup> fadeToBlack, std::function<void()> whileDark);
    // The fallen avatar's return behind the black screen: revived with full
    // health at the start point with full actions (neither awaited).
    static Engine::Task<> ReviveBehindBlack(Engine::Ref<Engine::CanvasGroup> fadeToBlack);
};

} // namespace DM
