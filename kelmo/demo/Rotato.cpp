/*
 * Turns an object through two stored vectors: input adds to spin, Update adds spin times the frame
 * time to angles, and the rotation is rebuilt from angles rather than from the previous rotation.
 * Flicks and right clicks come in as events between OnEnable and OnDisable, while the other inputs
 * are polled in Update. Awake must run first, because Update reads one wobble seed per axis.
 */
#include "kelmo/demo/Rotato.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/PauseMenuController.h"
#include "kelmo/services/KelmoToolbox.h"

namespace Kelmo {

using Engine::Vector3;

ENGINE_DEFINE_TYPE(Rotato, "Kelmo") {
    type.Field("wobbleStrength", &Rotato::wobbleStrength);
    type.Field("steerSpeed", &Rotato::steerSpeed);
    type.Field("flickSpeed", &Rotato::flickSpeed);
    type.Field("damping", &Rotato::damping);
    type.Field("dragSpeed", &Rotato::dragSpeed);
    type.Field("steerAction", &Rotato::steerAction);
    type.Field("boostAction", &Rotato::boostAction);
    type.Field("stopAction", &Rotato::stopAction);
    type.Field("pauseAction", &Rotato::pauseAction);
}

namespace {
using FlickHandler = Engine::Delegate<void(std::shared_ptr<Flick>)>;
using ClickHandler = Engine::Delegate<void(Engine::Vector2)>;
constexpr Vector3 kBoost{1000.0f, 1000.0f, 1000.0f};
} // namespace

// The first unpaused Update overwrites the object's own rotation with these angles, so it starts
// half a turn about forward. Separate random seeds keep the three wobble axes out of step.
void Rotato::Awake() {
    angles = Vector3(0.0f, 0.0f, 180.0f);
    wobbleSeeds.clear();
    for (int i = 0; i < 3; ++i) wobbleSeeds.push_back(Engine::Random::Range(0.0f, 100.0f));
}

void Rotato::OnEnable() {
    KelmoInput::I->onFlick += FlickHandler(this, &Rotato::OnFlick);
    KelmoInput::I->onRightClick += ClickHandler(this, &Rotato::OnRightClick);
}

void Rotato::OnDisable() {
    // The service may already be gone when both are torn down together.
    if (!KelmoInput::I) return;
    KelmoInput::I->onFlick -= FlickHandler(this, &Rotato::OnFlick);
    KelmoInput::I->onRightClick -= ClickHandler(this, &Rotato::OnRightClick);
}

void Rotato::OnFlick(std::shared_ptr<Flick> flick) {
    spin += Vector3(flick->direction.x, -flick->direction.y, 0.0f) * flickSpeed;
}

void Rotato::OnRightClick(Engine::Vector2) { spin += kBoost; }

void Rotato::Update() {
    // Frozen while a pause runs (what the toolbox reports as paused).
    if (PauseMenuController::isActive) return;
    KelmoInput& input = *KelmoInput::I;

    const Engine::Vector2 steer = input.GetActionVector(steerAction);
    spin += Vector3(steer.x, -steer.y, 0.0f) * steerSpeed;

    const float now = Engine::Time::time();
    Vector3 wobble;
    // Doubling and subtracting 1 maps 0, 0.5 and 1 to -1, 0 and 1, so the wobble can push both
    // ways.
    for (int k = 0; k < 3; ++k) wobble[k] = 2.0f * ZeRere::SinWave(now + wobbleSeeds[static_cast<size_t>(k)]) - 1.0f;
    spin += wobble * wobbleStrength;

    angles += spin * Engine::Time::deltaTime();
    // With damping 1 and a frame of 0.02 s the spin loses 0.02 in length, stopping at zero without
    // overshoot.
    spin = Vector3::MoveTowards(spin, Vector3::zero(), damping * Engine::Time::deltaTime());

    // Dragging moves the angles directly, without the frame time because delta is already a
    // distance, and drops the spin so that the object does not keep turning on its own.
    if (input.hasActivePointer() && input.isDragging()) {
        const Engine::Vector2 d = input.currentPointer()->delta;
        angles.x += d.x * dragSpeed;
        angles.y -= d.y * dragSpeed;
        spin = Vector3::zero();
    }
    if (input.IsActionTriggered(boostAction)) spin += kBoost;
    // Tested after the boost, so stop wins when both trigger in one frame.
    if (input.IsActionTriggered(stopAction)) spin = Vector3::zero();

    // The rightmost factor acts first: the turn about up, then right, then forward.
    transform()->rotation(Engine::Quaternion::AngleAxis(angles.z, Vector3::forward()) *
                          Engine::Quaternion::AngleAxis(angles.y, Vector3::right()) *
                          Engine::Quaternion::AngleAxis(angles.x, Vector3::up()));

    if (input.IsActionTriggered(pauseAction)) Engine::FireAndForget(Pause());
}

Engine::Task<> Rotato::Pause() {
    const Engine::Ref<KelmoToolbox> toolbox = KelmoToolbox::I;
    if (!toolbox) throw Engine::NullReferenceException("There is no services root to get the pause menu from.");
    Engine::Task<Engine::Ref<PauseMenuController>> load = toolbox->GetPauseMenu();
    Engine::Ref<PauseMenuController> menu = co_await load;
    Engine::Task<UnpauseType> pause = menu->ResolvePause(true);
    co_await pause;
}

} // namespace Kelmo
