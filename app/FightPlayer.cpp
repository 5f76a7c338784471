/*
 * Plays the player's side of a fight through simulated keys, mouse moves and clicks, and gives
 * scripts waits and an aim point for the same fight. FightWatch counts turn starts and choices
 * from the fight's events, and FightPlayer::Step moves a phase machine along a little on each
 * call. A choice reads the Board once, judges unaimed abilities at once, then picks up each aimed
 * one in turn so that its preview can be weighed. Decide compares the collected options and either
 * ends the turn or plans a shot, which Commit aims and fires. Waiting phases count frames since
 * their last input, so a lost press is repeated or given up instead of hanging the run.
 */
#include "app/FightPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/FightReport.h"
#include "app/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTestHarness.h"
#include "engine/core/Mathf.h"
#include "engine/input/Mouse.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/ConsumableSlotView.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/WorldCamera.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/ui/ToggleButton.h"

namespace Runner {

using Engine::Ref;

// ---------------------------------------------------------------------------
// The watch

void FightWatch::Poll() {
    // Handlers are added once per fight and once per controller, by comparing with the ones seen
    // last. A new fight clears controller_, so the second half subscribes to the new weapon even
    // if it appears some polls later. The counters are not reset, which keeps them comparable with
    // the taken counts across fights. When no fight is current, the last one is kept.
    Ref<DM::FightManager> fight = DM::FightManager::I();
    auto key = Engine::SharedFrom(this);
    if (fight && fight != fight_) {
        fight_ = fight;
        controller_ = nullptr;
        end_.reset();
        fight->onPlayerTurnStart->Add(DM::AsyncCallback<>::SyncHandler(key, &FightWatch::OnPlayerTurnStart));
        fight->onFightEnd->Add(DM::AsyncCallback<DM::EndCondition>::SyncHandler(key, &FightWatch::OnFightEnd));
    }
    if (!fight_) return;
    Ref<DM::Avatar> avatar = fight_->avatar();
    Ref<DM::WeaponViewController> controller = avatar ? avatar->weapon() : Ref<DM::WeaponViewController>();
    if (controller && controller != controller_) {
        controller_ = controller;
        controller->onBeginChoosingAction->Add(DM::WeaponViewController::ChoiceEvent::SyncHandler(key, &FightWatch::OnChoice));
    }
}

void FightWatch::OnPlayerTurnStart() { ++turns_; }
void FightWatch::OnChoice() { ++choices_; }
void FightWatch::OnFightEnd(DM::EndCondition end) { end_ = end; }

// An event alone does not prove that a choice is still open, so this looks at the controller's
// present state: in turn, nothing selected, fight not over, and at least one ability button that
// can be pressed.
bool FightWatch::IsChoosing() const {
    const Ref<DM::WeaponViewController>& c = controller_;
    if (!c || !c->isInTurn || c->selectedAbility || !fight_ || fight_->isFightOver()) return false;
    // The buttons are made interactable right before the controller waits for a selection.
    for (const Ref<DM::PlayerAbilityView>& view : c->abilityViews)
        if (view && view->ability() && view->toggle && view->toggle->interactable()) return true;
    return false;
}

// Jumps the taken count to the present one, so several turn starts since the last call give a
// single true. With turns_ at 3 and takenTurns_ at 1, the first call returns true and the next one
// false.
bool FightWatch::TakeTurn() {
    if (turns_ <= takenTurns_) return false;
    takenTurns_ = turns_;
    return true;
}

// A choice that has been announced but is not open yet stays uncounted, so a later call can still
// take it once the buttons are live.
bool FightWatch::TakeChoice() {
    if (choices_ <= takenChoices_ || !IsChoosing()) return false;
    takenChoices_ = choices_;
    return true;
}

const char* EndConditionName(DM::EndCondition end) {
    switch (end) {
        case DM::EndCondition::None: return "none";
        case DM::EndCondition::PlayerDied: return "player died";
        case DM::EndCondition::BeastFled: return "beast fled";
        case DM::EndCondition::BeastDefeated: return "beast defeated";
    }
    return "unknown";
}

// ---------------------------------------------------------------------------
// Aiming

Ref<DM::Entity> NearestLivingVitalCore(const DM::FightManager& fight) {
    // Compares squared distances in the plane, which order the same way as real ones and need no
    // root. The result is empty when the beast, the avatar or a living vital core is lacking, so
    // callers must check it.
    const Ref<DM::Battle::Beast>& beast = fight.beast();
    const Ref<DM::Avatar>& avatar = fight.avatar();
    if (!beast || !avatar) return {};
    const Engine::Vector3 from = avatar->transform()->position();
    Ref<DM::Entity> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<DM::Entity>& entity : beast->vitalEntities()) {
        if (!entity || !entity->isAlive()) continue;
        const Engine::Vector3 at = entity->transform()->position();
        const float dx = at.x - from.x;
        const float dy = at.y - from.y;
        const float distance = dx * dx + dy * dy;
        // Ties keep the earlier core, so the choice does not depend on float noise in the order.
        if (distance < best) {
            best = distance;
            nearest = entity;
        }
    }
    return nearest;
}

// Clamping x and y separately would bend the aim, so the whole step is shortened instead. On an
// 800 by 600 screen, from (100, 100) to (300, -100) has d = (200, -200); the lower edge gives t =
// (0 - 100) / -200 = 0.5, and the result is (200, 0), still on the same line.
Engine::Vector2 ClampOntoScreen(Engine::Vector2 from, Engine::Vector2 to, float width, float height) {
    auto inside = [&](Engine::Vector2 p) { return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height; };
    if (inside(to)) return to;
    if (!inside(from)) throw ScriptError("the avatar is off the screen: no pointer position aims from it");
    // The largest step along from -> to that stays on the screen keeps the direction.
    float t = 1.0f;
    const Engine::Vector2 d(to.x - from.x, to.y - from.y);
    // Lowers t to where one axis meets the edge it is heading for. An axis with no movement sets
    // no limit, which also avoids dividing by zero.
    auto limit = [&t](float start, float delta, float low, float high) {
        if (delta > 0) t = std::min(t, (high - start) / delta);
        if (delta < 0) t = std::min(t, (low - start) / delta);
    };
    limit(from.x, d.x, 0, width);
    limit(from.y, d.y, 0, height);
    // The clamp takes off rounding errors that could leave the point a hair outside the edge.
    return Engine::Vector2(std::clamp(from.x + d.x * t, 0.0f, width), std::clamp(from.y + d.y * t, 0.0f, height));
}

// Both ends are turned into screen positions first, because the pointer line has to keep its
// direction on the screen and the limits are in pixels.
Engine::Vector2 AimPoint(const DM::FightManager& fight, const DM::Entity& target) {
    Ref<DM::WorldCamera> camera = DM::WorldCamera::I();
    if (!camera) throw ScriptError("aiming needs the world camera, and there is none");
    const Ref<DM::Avatar>& avatar = fight.avatar();
    if (!avatar) throw ScriptError("aiming needs the fight's avatar, and there is none");
    return ClampOntoScreen(camera->GetScreenPos(avatar->transform()->position()),
                           camera->GetScreenPos(target.transform()->position()),
                           static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
}

// ---------------------------------------------------------------------------
// The automatic player

namespace {

// Frames a queued press may take to show in the controller before it is tried again.
constexpr int32_t kRetryFrames = 30;
// The fan of aim directions read from each ability's preview, and the
// closer look around the best of them.
constexpr float kFanStep = 2.0f;
// How many separate peaks of the fan get a closer look. Each adds eight angles, from -1 to +1
// degree in quarter steps without the centre, so a survey judges at most 180 + 32 angles.
constexpr int32_t kRefined = 4;
constexpr float kRefineSpan = 1.0f;
constexpr float kRefineStep = 0.25f;
// Options looked at again with what one more shot could add, and the
// directions pictured for that shot.
constexpr int32_t kFollowedUp = 10;
// Together with kFollowedUp this bounds the cost of a decision, since each followed option
// pictures a whole round of further shots.
constexpr int32_t kFollowUpDirections = 120;
// Two options of one ability closer than this are one option.
constexpr float kDistinctAngle = 3.0f;
// Distances along the aim line at which the pointer may rest, nearest the
// avatar last: the controller reads only the direction.
constexpr std::array<float, 7> kPointerDistances = {320.0f, 220.0f, 460.0f, 150.0f, 640.0f, 100.0f, 900.0f};

// Falls back to the object's own name, so that log lines and errors still name an ability that has
// no display name.
std::string NameOf(const Ref<DM::PlayerAbility>& ability) {
    const Engine::String shown = ability->displayName();
    return Engine::String::IsNullOrEmpty(shown) ? ability->name().str() : shown.str();
}

// fmod keeps the sign of its input, so negative angles are lifted by a full turn: -30 prints as
// 330.00 deg.
std::string Degrees(float angle) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    text << a << " deg";
    return text.str();
}

// How the pointer or keyboard picks an ability: its hotkey (1-4), a click on
// its button past the fourth, or a click on its consumable slot.
struct PickControl {
    int32_t key = 0;                         // 1-4, or 0
    Ref<Kelmo::ToggleButton> button;         // when there is no key
    bool consumable = false;
    std::string Describe() const {
        if (key > 0) return "key " + std::to_string(key);
        return consumable ? "its slot" : "its button";
    }
};

// The key comes from the position in abilityViews, not from a count of the shown buttons: the view
// at index 2 has key 3 even if an earlier one is hidden. Buttons are tried before consumable
// slots, and an empty result means the ability cannot be picked at the moment.
std::optional<PickControl> ControlFor(const DM::WeaponViewController& controller, const Ref<DM::PlayerAbility>& ability) {
    for (size_t i = 0; i < controller.abilityViews.size(); ++i) {
        const Ref<DM::PlayerAbilityView>& view = controller.abilityViews[i];
        if (!view || view->ability() != ability || !view->gameObject()->activeInHierarchy()) continue;
        PickControl control;
        if (i < 4)
            control.key = static_cast<int32_t>(i) + 1;
        else
            control.button = view->toggle;
        return control;
    }
    if (controller.consumablesView)
        for (const Ref<DM::ConsumableSlotView>& slot : controller.consumablesView->slots)
            if (slot && slot->consumable() && slot->consumable()->ability == ability && slot->button) {
                PickControl control;
                control.button = slot->button;
                control.consumable = true;
                return control;
            }
    return std::nullopt;
}

// Sends the click straight to the button's object, without a raycast or a mouse move, so the
// pointer stays where the aim has put it.
void Click(const Ref<Kelmo::ToggleButton>& button) {
    Engine::PointerEventData click(Engine::EventSystem::current());
    Engine::ExecuteEvents::Execute(button->gameObject(), click, Engine::ExecuteEvents::pointerClickHandler);
}

// The abilities the player can pick now: on a shown button or a consumable slot.
std::vector<Ref<DM::PlayerAbility>> Choosable(const DM::WeaponViewController& controller) {
    // Each ability is listed once even if a button and a slot both offer it. Cost is not checked
    // here: BeginChoice filters by what is affordable now, while BestFollowUp receives the full
    // list and judges from the board after a shot.
    std::vector<Ref<DM::PlayerAbility>> found;
    auto add = [&found](const Ref<DM::PlayerAbility>& ability) {
        if (ability && std::find(found.begin(), found.end(), ability) == found.end()) found.push_back(ability);
    };
    for (const Ref<DM::PlayerAbilityView>& view : controller.abilityViews)
        if (view && view->ability() && view->gameObject()->activeInHierarchy()) add(view->ability());
    if (controller.consumablesView)
        for (const Ref<DM::ConsumableSlotView>& slot : controller.consumablesView->slots)
            if (slot && slot->consumable()) add(slot->consumable()->ability);
    return found;
}

// A pointer resting on interface elements could be taken by them instead of aiming, so any raycast
// hit with an object rules the point out. Without an event system nothing can be hit.
bool OverHud(Engine::Vector2 point) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) return false;
    Engine::PointerEventData probe(events);
    probe.position(point);
    Engine::List<Engine::RaycastResult> results;
    events->RaycastAll(probe, results);
    for (const Engine::RaycastResult& result : results)
        if (result.gameObject) return true;
    return false;
}

// "4 damage, breaks Scale 3 and VitalCore, wins" for the account of a choice.
std::string Expectation(const ShotChoice& choice, const Board& board) {
    // Names at most six broken tiles and counts the rest, so eight broken tiles end in "and 2
    // more". Tile indices are looked up in the layout of the board the choice was made on.
    std::ostringstream text;
    const ShotValue& shot = choice.shot;
    text << shot.damage << " damage";
    if (!shot.broken.empty()) {
        text << ", breaks";
        for (size_t k = 0; k < shot.broken.size() && k < 6; ++k)
            text << (k == 0 ? " " : ", ") << board.layout->tiles[static_cast<size_t>(shot.broken[k])].name;
        if (shot.broken.size() > 6) text << " and " << shot.broken.size() - 6 << " more";
    }
    // Conditions that were already gained before the shot are left out, as the shot did not bring
    // them.
    for (size_t t = 0; t < shot.after.gained.size(); ++t)
        if (shot.after.gained[t] && !board.gained[t])
            text << ", " << ConditionName(static_cast<DM::BeastConditionType>(t)) << " gained";
    if (shot.win) text << ", wins";
    // Rounds to one decimal through a whole number: 12.34 becomes 123 and prints as 12.3.
    text << " (worth " << std::lround(choice.total * 10.0) / 10.0 << ")";
    return text.str();
}

} // namespace

// Turns a world angle into a screen position that can really be pointed at. The distances are
// tried in their listed order and the first usable point wins. An empty result means that this
// direction cannot be aimed now, and WeighAimed then drops it.
std::optional<Engine::Vector2> FightPlayer::PointerFor(float angle) const {
    Ref<DM::WorldCamera> camera = DM::WorldCamera::I();
    Ref<DM::FightManager> fight = DM::FightManager::I();
    if (!camera || !fight || !fight->avatar()) return std::nullopt;
    const Engine::Vector3 from = fight->avatar()->transform()->position();
    const Engine::Vector2 along = Kelmo::ZeRere2D::GetVector(angle, 1.0f);
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    for (float distance : kPointerDistances) {
        const Engine::Vector3 world(from.x + along.x * distance, from.y + along.y * distance, from.z);
        const Engine::Vector2 screen = camera->GetScreenPos(world);
        // The two-pixel margin keeps the pointer clear of the screen's very edge.
        if (screen.x < 2.0f || screen.y < 2.0f || screen.x > width - 2.0f || screen.y > height - 2.0f) continue;
        if (OverHud(screen)) continue;
        return screen;
    }
    return std::nullopt;
}

float FightPlayer::AngleOf(Engine::Vector2 pointer) const {
    // The controller's own reading of the mouse.
    Ref<DM::WorldCamera> camera = DM::WorldCamera::I();
    // Camera, fight and avatar are used unchecked, so call this with a point that PointerFor has
    // just returned, since that has tested all three.
    const Engine::Vector3 world = camera->GetWorldPos(pointer);
    const Engine::Vector3 from = DM::FightManager::I()->avatar()->transform()->position();
    return Kelmo::ZeRere2D::GetAngle(Engine::Vector2(world.x - from.x, world.y - from.y));
}

// Needs to be called again and again, as no call waits: each one looks at the controller, may send
// some input, and returns. What has to last until the next call is kept in phase_, phaseFrame_,
// the survey lists and plan_.
void FightPlayer::Step(ScriptContext& context) {
    FightWatch& watch = context.State<FightWatch>();
    WatchFight(context);
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    // Leaving the turn or the fight drops whatever was under way, including a half-done survey.
    // This is also how EndingTurn finishes. The lists may keep old entries, since BeginChoice
    // clears them before use.
    if (!controller || !controller->isInTurn || !watch.fight() || watch.fight()->isFightOver()) {
        phase_ = Phase::Idle;
        return;
    }
    const int32_t frame = ScriptContext::frame();
    // An ability being put down can still be cancelling its aim after it is deselected, so both
    // must be clear before the next input is sent.
    const bool released = !controller->selectedAbility && !controller->aimCancellation;
    switch (phase_) {
        case Phase::Idle:
            if (watch.IsChoosing() && !controller->aimCancellation) {
                BeginChoice(context, watch);
            } else if (released && !controller->canAffordAtLeastOneAbility()) {
                // A controller that wants the turn ended by hand waits with nothing affordable.
                EndTurn(context, "nothing is affordable");
            }
            return;
        case Phase::Surveying: {
            const Ref<DM::PlayerAbility>& ability = toSurvey_[surveyed_];
            Ref<DM::Avatar> avatar = controller->avatar();
            // The avatar must hold the ability too, not just the controller, because the survey
            // reads the avatar's aimed projectiles and would otherwise weigh those of another
            // ability.
            if (controller->selectedAbility == ability && avatar && avatar->currentAbility == ability) {
                Survey(watch);
                // Put it down again: its hotkey a second time, or the cancel key.
                std::optional<PickControl> control = ControlFor(*controller, ability);
                if (control && control->key > 0)
                    Engine::InputTestHarness::PressAndRelease("<Keyboard>/" + std::to_string(control->key));
                else
                    Engine::InputTestHarness::PressAndRelease("<Keyboard>/escape");
                phase_ = Phase::Releasing;
                phaseFrame_ = frame;
            } else if (frame - phaseFrame_ > kRetryFrames) {
                // The pick did not take: look at the next one.
                phase_ = Phase::Releasing;
                phaseFrame_ = frame;
            }
            return;
        }
        case Phase::Releasing:
            if (released && watch.IsChoosing()) {
                // The index moves on here for surveyed abilities and for picks that did not take,
                // so each ability gets one attempt per choice. Decide runs after the last, with
                // whatever options were gathered.
                if (++surveyed_ < toSurvey_.size())
                    Pick(context, watch, toSurvey_[surveyed_], "weigh");
                else
                    Decide(context, watch);
            } else if (frame - phaseFrame_ > kRetryFrames) {
                // Still held after the retry span, so the cancel key is pressed, and pressed again
                // after each further span.
                Engine::InputTestHarness::PressAndRelease("<Keyboard>/escape");
                phaseFrame_ = frame;
            }
            return;
        // Committing and Aiming share Commit. The phase merely records whether the pointer has
        // been sent a second time.
        case Phase::Committing:
            Commit(context, watch);
            return;
        case Phase::Aiming:
            Commit(context, watch);
            return;
        case Phase::Firing:
            if (released) {
                phase_ = Phase::Idle;
            } else if (plan_ && plan_->aimed && controller->selectedAbility == plan_->ability && controller->avatar() &&
                       controller->avatar()->isAiming() && frame - phaseFrame_ > kRetryFrames) {
                // Still aiming, nothing flies: the press was not taken; press again.
                Engine::InputTestHarness::PressAndRelease("<Mouse>/leftButton");
                phaseFrame_ = frame;
            }
            return;
        case Phase::EndingTurn:
            // The phase is left through the check at the top once the controller is out of its
            // turn. Until then the request is repeated after each retry span.
            if (frame - endTurnFrame_ > kRetryFrames) EndTurn(context, "the turn goes on");
            return;
    }
}

void FightPlayer::BeginChoice(ScriptContext& context, FightWatch& watch) {
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    board_ = Board::Read(*watch.fight());
    // What the HUD and the beast show, to tell a turn whose shots change nothing.
    std::vector<int64_t> look(board_.health.begin(), board_.health.end());
    look.insert(look.end(), board_.block.begin(), board_.block.end());
    look.insert(look.end(), board_.buildup.begin(), board_.buildup.end());
    look.insert(look.end(), {board_.avatarHealth, board_.avatarBlock, static_cast<int64_t>(board_.avatar.x),
                             static_cast<int64_t>(board_.avatar.y)});
    // Stalls are counted within one turn. A new turn starts from zero even if the picture is the
    // same, and any visible change in between also resets the count.
    if (turnOfStall_ != watch.turns()) {
        turnOfStall_ = watch.turns();
        stalled_ = 0;
    } else if (look == lastLook_) {
        ++stalled_;
    } else {
        stalled_ = 0;
    }
    lastLook_ = std::move(look);
    // Checked before any ability is picked up, so a stalled turn costs no further survey.
    if (stalled_ >= kStalledChoices) {
        ++decisions_;
        ++turnsEnded_;
        lastChoice_.reset();
        EndTurn(context, "the shots change nothing");
        return;
    }
    choosable_ = Choosable(*controller);
    // Options and plan belong to the board they were judged on, so nothing may carry over from the
    // previous choice.
    options_.clear();
    toSurvey_.clear();
    surveyed_ = 0;
    plan_.reset();
    for (const Ref<DM::PlayerAbility>& ability : choosable_) {
        if (!controller->CanAffordAbility(ability)) continue;
        // An ability without movement has no direction to weigh, so one judgement with no flights
        // settles it. The others have to be selected first, because their projectiles are read
        // from the live preview.
        if (ability->movementType == DM::AbilityMovementType::None) {
            ShotChoice choice;
            choice.ability = ability;
            choice.shot = JudgeShot(board_, *ability, {}, {});
            // Adds the shot's gains to the standing it leaves behind, so a strong hit that leaves
            // the avatar in a deadly attack can rank below a weaker one that does not.
            choice.alone = choice.shot.value + TerminalValue(choice.shot.after);
            options_.push_back(std::move(choice));
        } else {
            toSurvey_.push_back(ability);
        }
    }
    if (options_.empty() && toSurvey_.empty()) {
        EndTurn(context, "nothing is affordable");
        return;
    }
    // With nothing to survey, no pick is needed and the decision can be made in the same step.
    if (toSurvey_.empty()) {
        Decide(context, watch);
        return;
    }
    Pick(context, watch, toSurvey_[0], "weigh");
}

// Starts the survey of one ability; the caller passes toSurvey_[surveyed_], which is the entry
// Step will then wait for. The frame is noted here so that the retry span runs from this press.
void FightPlayer::Pick(ScriptContext& context, FightWatch& watch, const Ref<DM::PlayerAbility>& ability, const char* why) {
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    std::optional<PickControl> control = ControlFor(*controller, ability);
    phase_ = Phase::Surveying;
    phaseFrame_ = ScriptContext::frame();
    if (!control) throw ScriptError("the ability " + NameOf(ability) + " has no key, button or slot to pick it with");
    // The pointer rests where the aim preview shows (on the screen, off the HUD).
    if (std::optional<Engine::Vector2> rest = PointerFor(controller->aimAngle))
        if (std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current()) Engine::InputTestHarness::Move(*mouse, *rest);
    context.Print(std::string("autoplay: ") + why + " " + NameOf(ability) + " (" + control->Describe() + ")");
    if (control->key > 0)
        Engine::InputTestHarness::PressAndRelease("<Keyboard>/" + std::to_string(control->key));
    else
        Click(control->button);
}

// The ability must already be selected, since its projectiles come from the avatar's current aim.
// Angles with no usable pointer position are skipped, so the result can be shorter than the input,
// or empty.
std::vector<ShotChoice> FightPlayer::WeighAimed(FightWatch& watch, const Ref<DM::PlayerAbility>& ability,
                                                const std::vector<float>& angles) {
    std::vector<ShotChoice> weighed;
    Ref<DM::Avatar> avatar = watch.controller()->avatar();
    if (!avatar) return weighed;
    std::vector<Ref<DM::Projectile>> aimed;
    for (const Ref<DM::Projectile>& p : avatar->aimedProjectiles)
        if (p) aimed.push_back(p);
    // The steps the avatar's aim gives each projectile of the ability.
    const int32_t steps = ability->steps().value;
    for (float wanted : angles) {
        std::optional<Engine::Vector2> pointer = PointerFor(wanted);
        if (!pointer) continue;
        // The shot is judged at the angle the controller will read from this pointer, not at the
        // wanted one. The two can differ slightly, and Commit later compares the live aim with
        // this value.
        const float angle = AngleOf(*pointer);
        const Engine::Vector2 direction = Kelmo::ZeRere2D::GetVector(angle, 1.0f);
        std::vector<FlightStart> flights;
        for (const Ref<DM::Projectile>& p : aimed)
            flights.push_back(FlightFromAim(*p, *ability, PreviewAim(*p, direction, *ability, steps), steps));
        // Flights are built in the order of aimed, so flight k and projectile k passed to
        // JudgeShot belong together.
        ShotChoice choice;
        choice.ability = ability;
        choice.angle = angle;
        choice.pointer = *pointer;
        choice.aimed = true;
        choice.shot = JudgeShot(board_, *ability, flights, aimed);
        choice.alone = choice.shot.value + TerminalValue(choice.shot.after);
        weighed.push_back(std::move(choice));
    }
    return weighed;
}

// Searches coarsely, then finely: the full circle in two-degree steps, then quarter steps around
// the best separate peaks. Both sets go into options_, so a fine angle has to beat its coarse
// neighbour on worth.
void FightPlayer::Survey(FightWatch& watch) {
    const Ref<DM::PlayerAbility>& ability = toSurvey_[surveyed_];
    std::vector<float> fan;
    for (float a = 0.0f; a < 360.0f; a += kFanStep) fan.push_back(a);
    std::vector<ShotChoice> weighed = WeighAimed(watch, ability, fan);
    // A stable sort keeps equal options in angle order, which makes the choice of peaks
    // repeatable.
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const ShotChoice& a, const ShotChoice& b) { return a.alone > b.alone; });
    std::vector<float> closer;
    int32_t refined = 0;
    std::vector<float> centres;
    for (const ShotChoice& choice : weighed) {
        if (refined >= kRefined) break;
        bool distinct = true;
        // Without this test the closer looks could all land on one broad peak. DeltaAngle wraps
        // around the circle, so 359 and 1 are 2 degrees apart and count as the same peak.
        for (float c : centres)
            if (std::fabs(Engine::Mathf::DeltaAngle(c, choice.angle)) < kDistinctAngle) distinct = false;
        if (!distinct) continue;
        centres.push_back(choice.angle);
        ++refined;
        // Around a centre of 40 this adds 39, 39.25, 39.5, 39.75 and 40.25 up to 41. The centre
        // itself is skipped because the fan has judged it, and the small tolerance keeps rounding
        // from losing the last step.
        for (float d = -kRefineSpan; d <= kRefineSpan + 1e-4f; d += kRefineStep)
            if (std::fabs(d) > 1e-4f) closer.push_back(choice.angle + d);
    }
    std::vector<ShotChoice> more = WeighAimed(watch, ability, closer);
    for (ShotChoice& choice : weighed) options_.push_back(std::move(choice));
    for (ShotChoice& choice : more) options_.push_back(std::move(choice));
    ++surveys_;
}

// Measures each option against ending the turn now. With a standing of -20, a shot worth 5 that
// leaves a standing of -3 has alone = 2 and total = 22, so escaping a threat counts as gain even
// when little is hit.
void FightPlayer::Decide(ScriptContext& context, FightWatch& watch) {
    const double standing = TerminalValue(board_);
    std::stable_sort(options_.begin(), options_.end(),
                     [](const ShotChoice& a, const ShotChoice& b) { return a.alone > b.alone; });
    for (ShotChoice& choice : options_) choice.total = choice.alone - standing;
    // The best few again, with what one more shot could add after them.
    int32_t followed = 0;
    // Holds pointers into options_, so the vector must not grow or be sorted again while this loop
    // runs.
    std::vector<const ShotChoice*> seen;
    for (ShotChoice& choice : options_) {
        if (followed >= kFollowedUp) break;
        bool distinct = true;
        // Near-equal angles of one ability would use up the follow-up places on what is
        // practically the same shot. Different abilities are not merged, whatever their angles.
        for (const ShotChoice* other : seen)
            if (other->ability == choice.ability &&
                std::fabs(Engine::Mathf::DeltaAngle(other->angle, choice.angle)) < kDistinctAngle)
                distinct = false;
        if (!distinct) continue;
        seen.push_back(&choice);
        ++followed;
        // A winning shot leaves nothing to follow, so it keeps its first total and still takes up
        // a place.
        if (choice.shot.win) continue;
        // BestFollowUp already includes the standing at the end, so it replaces the TerminalValue
        // part of alone. Adding it to alone would count that standing twice.
        choice.total = choice.shot.value + BestFollowUp(choice.shot.after, choosable_, kFollowUpDirections) - standing;
    }
    const ShotChoice* best = nullptr;
    // Options that were not followed up compete too, with their plain totals. On a tie the earlier
    // one stays, which is the one with the higher value on its own.
    for (const ShotChoice& choice : options_)
        if (!best || choice.total > best->total) best = &choice;
    ++decisions_;
    // The allowance of minor shots is counted per turn, so it starts afresh when the turn number
    // changes.
    if (turnOfMinor_ != watch.turns()) {
        turnOfMinor_ = watch.turns();
        minorShots_ = 0;
    }
    const bool minor = best && best->total < kMinorWorth;
    // There are two thresholds: a total at or below kWorthFiring is not fired, and one above it
    // but below kMinorWorth is fired until kMinorShots such shots have been made this turn. This
    // keeps a turn from dragging on with shots of little worth.
    if (!best || best->total <= kWorthFiring || (minor && minorShots_ >= kMinorShots)) {
        lastChoice_.reset();
        ++turnsEnded_;
        EndTurn(context, !best                       ? "nothing can be fired"
                         : best->total <= kWorthFiring ? "nothing is worth firing"
                                                       : "nothing more is worth firing this turn");
        return;
    }
    if (minor) ++minorShots_;
    // Takes a copy, because best points into options_, which the next choice clears while plan_ is
    // needed until the shot has been fired.
    plan_ = *best;
    lastChoice_ = plan_;
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    std::optional<PickControl> control = ControlFor(*controller, plan_->ability);
    if (!control) throw ScriptError("the ability " + NameOf(plan_->ability) + " has no key, button or slot to pick it with");
    std::string line = "autoplay: choose " + NameOf(plan_->ability) + " (" + control->Describe() + ")";
    if (plan_->aimed) line += ", aim " + Degrees(plan_->angle);
    context.Print(line + ": expects " + Expectation(*plan_, board_));
    // The pointer moves before the pick, so the ability comes up already facing the planned
    // direction.
    if (plan_->aimed)
        if (std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current())
            Engine::InputTestHarness::Move(*mouse, plan_->pointer);
    if (control->key > 0)
        Engine::InputTestHarness::PressAndRelease("<Keyboard>/" + std::to_string(control->key));
    else
        Click(control->button);
    phase_ = Phase::Committing;
    phaseFrame_ = ScriptContext::frame();
}

// Runs on each step between the pick and the shot, and fires once the controller shows the planned
// ability and aim.
void FightPlayer::Commit(ScriptContext& context, FightWatch& watch) {
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    const int32_t frame = ScriptContext::frame();
    if (!plan_) {
        phase_ = Phase::Idle;
        return;
    }
    if (!plan_->aimed) {
        // An ability without aim fires on its pick.
        if (frame > phaseFrame_) {
            context.Print("autoplay: fire " + NameOf(plan_->ability));
            phase_ = Phase::Firing;
        }
        return;
    }
    // If the pick has not shown up within the retry span, the plan is given up. Idle then starts a
    // new choice with a freshly read board.
    if (controller->selectedAbility != plan_->ability) {
        if (frame - phaseFrame_ > kRetryFrames) phase_ = Phase::Idle;
        return;
    }
    Ref<DM::Avatar> avatar = controller->avatar();
    // A hundredth of a degree is enough slack for float noise, since the planned angle was itself
    // read back from this same pointer position.
    const bool onAim = std::fabs(Engine::Mathf::DeltaAngle(controller->aimAngle, plan_->angle)) < 0.01f && avatar &&
                       avatar->isAiming();
    // Holds fire while the aim settles, but not beyond the retry span: after that the button is
    // pressed with the aim as it is, so the turn cannot hang here.
    if (!onAim && frame - phaseFrame_ <= kRetryFrames) {
        // The pointer is sent a second time on the first waiting step alone; Aiming then just
        // waits for the controller to catch up.
        if (phase_ == Phase::Committing) {
            // The pointer again, in case the pick came first.
            if (std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current())
                Engine::InputTestHarness::Move(*mouse, plan_->pointer);
            phase_ = Phase::Aiming;
        }
        return;
    }
    context.Print("autoplay: fire " + NameOf(plan_->ability));
    Engine::InputTestHarness::PressAndRelease("<Mouse>/leftButton");
    phase_ = Phase::Firing;
    phaseFrame_ = frame;
}

void FightPlayer::EndTurn(ScriptContext& context, const std::string& why) {
    // Several places may ask for the end of the turn on successive frames, and a second click
    // could undo or repeat the first. A request inside the span returns without touching the
    // phase, so the caller's state stands and it can ask again.
    const int32_t frame = ScriptContext::frame();
    // The key once per retry span: the turn takes a few frames to end.
    if (frame - endTurnFrame_ <= kRetryFrames) return;
    endTurnFrame_ = frame;
    context.Print("autoplay: end turn (" + why + ")");
    // The HUD's end-turn button: the end-turn key also reads as the menus'
    // confirm, which would hand the HUD the focus as its buttons switch off.
    Ref<DM::FightManager> fight = DM::FightManager::I();
    Ref<DM::Avatar> avatar = fight ? fight->avatar() : Ref<DM::Avatar>();
    Ref<DM::WeaponViewController> controller = avatar ? avatar->weapon() : Ref<DM::WeaponViewController>();
    // The button is used when it can be pressed. The enter key is the fallback for a controller
    // without a live end-turn button.
    if (controller && controller->endTurnButton && controller->endTurnButton->IsInteractable()) {
        // The button stays lit from the turn it last ended: a first click puts it out.
        if (controller->endTurnButton->isOn()) Click(controller->endTurnButton);
        Click(controller->endTurnButton);
    } else
        Engine::InputTestHarness::PressAndRelease("<Keyboard>/enter");
    phase_ = Phase::EndingTurn;
}

// ---------------------------------------------------------------------------
// The fight's script kinds

namespace {

// A wait without words that asks the run's fight watch, polled first.
template <auto Question>
void AddWatchWait(ScriptRegistry& registry, const std::string& keyword, const std::string& usage) {
    // The question is a template argument, so waits with different questions share this body and
    // the inner function needs no capture. Polling first attaches the handlers to a new fight
    // before its counters are asked.
    registry.AddWait(keyword, usage, [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        return ScriptWait{[](ScriptContext& c) {
            FightWatch& watch = c.State<FightWatch>();
            watch.Poll();
            return (watch.*Question)();
        }};
    });
}

} // namespace

// The turn and choice waits use up what they report, so a second line of the same kind waits for
// the next turn or choice instead of passing at once.
void RegisterFightScript(ScriptRegistry& registry) {
    AddWatchWait<&FightWatch::TakeTurn>(registry, "turn", "turn (a player turn began since the last 'turn' line)");
    AddWatchWait<&FightWatch::TakeChoice>(registry, "choice",
                                          "choice (a choice began since the last 'choice' line and waits)");
    AddWatchWait<&FightWatch::ended>(registry, "fight-ended", "fight-ended");
    registry.AddAction("autoplay", "autoplay (one step of the automatic fight player; meant for repeat lines)",
                       [](const ScriptArgs& args) {
                           args.ExpectCount(0, 0);
                           // The player is kept in the script context, so its phase, survey and
                           // plan carry over from one autoplay line to the next.
                           return ScriptAction([](ScriptContext& c) { c.State<FightPlayer>().Step(c); });
                       });
    registry.AddPoint("core", "core (the nearest living vital core)", [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        // Worked out when the point is used, so it follows the avatar and the cores as they stand
        // then. With no fight or no living vital core it raises a script error, as there is no
        // sensible position to return.
        return ScriptPoint([](ScriptContext& c) {
            FightWatch& watch = c.State<FightWatch>();
            watch.Poll();
            if (!watch.fight()) throw ScriptError("there is no fight to aim in");
            Ref<DM::Entity> core = NearestLivingVitalCore(*watch.fight());
            if (!core) throw ScriptError("the beast has no living vital core to aim at");
            return AimPoint(*watch.fight(), *core);
        });
    });
}

} // namespace Runner
