#include "app/FightPlayer.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "app/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Mouse.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/WorldCamera.h"
#include "kelmo/ui/ToggleButton.h"

namespace Runner {

using Engine::Ref;

// ---------------------------------------------------------------------------
// The watch

void FightWatch::Poll() {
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

bool FightWatch::IsChoosing() const {
    const Ref<DM::WeaponViewController>& c = controller_;
    if (!c || !c->isInTurn || c->selectedAbility || !fight_ || fight_->isFightOver()) return false;
    // The buttons are made interactable right before the controller waits for a selection.
    for (const Ref<DM::PlayerAbilityView>& view : c->abilityViews)
        if (view && view->ability() && view->toggle && view->toggle->interactable()) return true;
    return false;
}

bool FightWatch::TakeTurn() {
    if (turns_ <= takenTurns_) return false;
    takenTurns_ = turns_;
    return true;
}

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

Engine::Vector2 ClampOntoScreen(Engine::Vector2 from, Engine::Vector2 to, float width, float height) {
    auto inside = [&](Engine::Vector2 p) { return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height; };
    if (inside(to)) return to;
    if (!inside(from)) throw ScriptError("the avatar is off the screen: no pointer position aims from it");
    // The largest step along from -> to that stays on the screen keeps the direction.
    float t = 1.0f;
    const Engine::Vector2 d(to.x - from.x, to.y - from.y);
    auto limit = [&t](float start, float delta, float low, float high) {
        if (delta > 0) t = std::min(t, (high - start) / delta);
        if (delta < 0) t = std::min(t, (low - start) / delta);
    };
    limit(from.x, d.x, 0, width);
    limit(from.y, d.y, 0, height);
    return Engine::Vector2(std::clamp(from.x + d.x * t, 0.0f, width), std::clamp(from.y + d.y * t, 0.0f, height));
}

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

std::string NameOf(const Ref<DM::PlayerAbility>& ability) {
    const Engine::String shown = ability->displayName();
    return Engine::String::IsNullOrEmpty(shown) ? ability->name().str() : shown.str();
}

} // namespace

void FightPlayer::Step(ScriptContext& context) {
    FightWatch& watch = context.State<FightWatch>();
    watch.Poll();
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    if (!controller || !controller->isInTurn || !watch.fight() || watch.fight()->isFightOver()) {
        phase_ = Phase::Idle;
        return;
    }
    const int32_t frame = ScriptContext::frame();
    switch (phase_) {
        case Phase::Idle:
            Choose(context, watch);
            return;
        case Phase::Selecting:
            if (controller->selectedAbility == ability_) {
                if (ability_->movementType == DM::AbilityMovementType::None) {
                    // Fired on selection, with no aim.
                    phase_ = Phase::Firing;
                    phaseFrame_ = frame;
                } else {
                    Aim(context, watch);
                }
            } else if (frame - phaseFrame_ > kRetryFrames) {
                phase_ = Phase::Idle;
            }
            return;
        case Phase::Aiming:
            // The aimed frame has read the pointer; the press fires.
            if (controller->selectedAbility != ability_) {
                phase_ = Phase::Idle;
                return;
            }
            context.Print("autoplay: fire " + NameOf(ability_));
            Engine::InputTestHarness::PressAndRelease("<Mouse>/leftButton");
            phase_ = Phase::Firing;
            phaseFrame_ = frame;
            return;
        case Phase::Firing:
            if (!controller->selectedAbility) {
                phase_ = Phase::Idle;
            } else if (controller->selectedAbility == ability_ && frame - phaseFrame_ > kRetryFrames &&
                       ability_->movementType != DM::AbilityMovementType::None && controller->aimCancellation) {
                // Still aiming: the press was not taken (the pointer was over the HUD, say); aim again.
                Aim(context, watch);
            }
            return;
    }
}

void FightPlayer::Choose(ScriptContext& context, FightWatch& watch) {
    const Ref<DM::WeaponViewController>& controller = watch.controller();
    const int32_t frame = ScriptContext::frame();
    if (!watch.IsChoosing()) {
        // A controller that wants the turn ended by hand waits with nothing affordable.
        if (!controller->selectedAbility && !controller->canAffordAtLeastOneAbility()) EndTurn(context);
        return;
    }
    Ref<DM::PlayerAbility> chosen;
    for (const Ref<DM::PlayerAbility>& ability : controller->playerAbilities()) {
        if (ability && controller->CanAffordAbility(ability)) {
            chosen = ability;
            break;
        }
    }
    if (!chosen) {
        EndTurn(context);
        return;
    }
    ability_ = chosen;
    phase_ = Phase::Selecting;
    phaseFrame_ = frame;
    int32_t button = -1;
    for (size_t i = 0; i < controller->abilityViews.size(); ++i)
        if (controller->abilityViews[i] && controller->abilityViews[i]->ability() == chosen) button = static_cast<int32_t>(i);
    if (button >= 0 && button < 4) {
        const std::string key = std::to_string(button + 1);
        context.Print("autoplay: choose " + NameOf(chosen) + " (key " + key + ")");
        Engine::InputTestHarness::PressAndRelease("<Keyboard>/" + key);
        return;
    }
    if (button < 0) throw ScriptError("the ability " + NameOf(chosen) + " has no button to choose it with");
    // Past the hotkeys: a click on its button.
    context.Print("autoplay: choose " + NameOf(chosen) + " (button " + std::to_string(button + 1) + ")");
    Ref<Kelmo::ToggleButton> toggle = controller->abilityViews[static_cast<size_t>(button)]->toggle;
    Engine::PointerEventData click(Engine::EventSystem::current());
    Engine::ExecuteEvents::Execute(toggle->gameObject(), click, Engine::ExecuteEvents::pointerClickHandler);
}

void FightPlayer::EndTurn(ScriptContext& context) {
    const int32_t frame = ScriptContext::frame();
    // The key once per retry span: the turn takes a few frames to end.
    if (frame - endTurnFrame_ <= kRetryFrames) return;
    endTurnFrame_ = frame;
    context.Print("autoplay: end turn");
    Engine::InputTestHarness::PressAndRelease("<Keyboard>/enter");
}

void FightPlayer::Aim(ScriptContext& context, FightWatch& watch) {
    Ref<DM::Entity> core = NearestLivingVitalCore(*watch.fight());
    if (!core) return;  // the beast is down: the turn ends by itself
    const Engine::Vector2 point = AimPoint(*watch.fight(), *core);
    std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current();
    if (!mouse) throw ScriptError("the automatic player needs a mouse to aim with");
    std::ostringstream line;
    line << "autoplay: aim " << NameOf(ability_) << " at " << core->gameObject()->name() << " (" << point.x << ", "
         << point.y << ")";
    context.Print(line.str());
    Engine::InputTestHarness::Move(*mouse, point);
    phase_ = Phase::Aiming;
    phaseFrame_ = ScriptContext::frame();
}

// ---------------------------------------------------------------------------
// The fight's script kinds

namespace {

// A wait without words that asks the run's fight watch, polled first.
template <auto Question>
void AddWatchWait(ScriptRegistry& registry, const std::string& keyword, const std::string& usage) {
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

void RegisterFightScript(ScriptRegistry& registry) {
    AddWatchWait<&FightWatch::TakeTurn>(registry, "turn", "turn (a player turn began since the last 'turn' line)");
    AddWatchWait<&FightWatch::TakeChoice>(registry, "choice",
                                          "choice (a choice began since the last 'choice' line and waits)");
    AddWatchWait<&FightWatch::ended>(registry, "fight-ended", "fight-ended");
    registry.AddAction("autoplay", "autoplay (one step of the automatic fight player; meant for repeat lines)",
                       [](const ScriptArgs& args) {
                           args.ExpectCount(0, 0);
                           return ScriptAction([](ScriptContext& c) { c.State<FightPlayer>().Step(c); });
                       });
    registry.AddPoint("core", "core (the nearest living vital core)", [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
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
