/*
 * Drives the avatar's look from three sources: events of its projectile, events of the avatar and
 * its entity, and the distance covered each frame. OnEnable subscribes the handlers and OnDisable
 * removes them from the same remembered objects. Handlers turn the view through FaceDirection,
 * swap the hand props and fire animator parameters at once. Squash works differently: handlers
 * only store a value, and the next Update moves it along the spring and writes it to the body's
 * scale.
 */
#include "game/battle/avatar/AvatarView.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

ENGINE_DEFINE_TYPE(AvatarView, "DM") {
    type.Requires<Engine::Animator>();
    type.Requires<Projectile>();
    type.Field("body", &AvatarView::body);
    type.Field("counterRotated", &AvatarView::counterRotated);
    type.Field("aimPivot", &AvatarView::aimPivot);
    type.Field("emptyHand", &AvatarView::emptyHand);
    type.Field("fullHand", &AvatarView::fullHand);
    type.Field("stretchFromSpeed", &AvatarView::stretchFromSpeed);
    type.Field("maxSquash", &AvatarView::maxSquash);
    type.Field("squashStiffness", &AvatarView::squashStiffness);
    type.Field("squashDamping", &AvatarView::squashDamping);
}

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

int32_t AvatarView::ParameterId(Parameter parameter) {
    // Built on the first call and then reused. Ids are stored by index, so the order of
    // parameterNames has to match the Parameter enum; a name moved in one alone would fire the
    // wrong animator parameter.
    static const std::array<int32_t, kParameterCount> ids = [] {
        std::array<int32_t, kParameterCount> made{};
        for (int32_t i = 0; i < kParameterCount; ++i) made[static_cast<std::size_t>(i)] = Engine::Animator::StringToHash(parameterNames[static_cast<std::size_t>(i)]);
        return made;
    }();
    // An enum with a fixed int32_t base can hold any int32_t through a cast, so the index is
    // checked before it reaches the array.
    if (parameter < 0 || parameter >= kParameterCount)
        throw Engine::ArgumentOutOfRangeException("AvatarView has no animator parameter " + std::to_string(parameter) + ".");
    return ids[static_cast<std::size_t>(parameter)];
}

namespace {

Vector2 Flat(Vector3 v) { return Vector2(v.x, v.y); }

}  // namespace

// ---------------------------------------------------------------------------
// Lifecycle

void AvatarView::Awake() {
    avatar = GetComponent<Avatar>();
    animator = GetComponent<Engine::Animator>();
    projectile = GetComponent<Projectile>();
}

void AvatarView::OnEnable() {
    // Starting from the current place keeps a move made while the view was disabled from counting
    // as one huge step in the next Update.
    lastPosition = Flat(transform()->position());
    // An avatar added after the view woke is found here.
    if (!avatar) avatar = GetComponent<Avatar>();
    // Kept apart from the public fields, which may be reassigned while the view is enabled;
    // OnDisable must unsubscribe from the objects subscribed here.
    hookedProjectile_ = projectile;
    hookedAvatar_ = avatar;
    hookedEntity_ = GetComponent<Entity>();
    Hook(true);
}

void AvatarView::OnDisable() {
    Hook(false);
    hookedProjectile_ = {};
    hookedAvatar_ = {};
    hookedEntity_ = {};
}

// One list serves both directions, so an event added here is also removed. Removal builds the
// handler again from the same object and method. Each source is optional and skipped when empty.
void AvatarView::Hook(bool add) {
    auto hook = [add](auto& event, auto handler) {
        if (add)
            event->Add(handler);
        else
            event->Remove(handler);
    };
    if (hookedProjectile_) {
        hook(hookedProjectile_->onStartMove, Projectile::StartMoveEvent::SyncHandler(this, &AvatarView::OnStartMove));
        hook(hookedProjectile_->onTakeStep, Projectile::TakeStepEvent::SyncHandler(this, &AvatarView::OnTakeStep));
        hook(hookedProjectile_->onImpact, Projectile::ImpactEvent::SyncHandler(this, &AvatarView::OnImpact));
        hook(hookedProjectile_->onEndMove, Projectile::EndMoveEvent::SyncHandler(this, &AvatarView::OnEndMove));
        hook(hookedProjectile_->onAim, Projectile::AimEvent::SyncHandler(this, &AvatarView::OnAim));
        hook(hookedProjectile_->onStopAiming, Projectile::StopAimingEvent::SyncHandler(this, &AvatarView::OnStopAiming));
    }
    if (hookedAvatar_) {
        hook(hookedAvatar_->onLeaveOverlapStart, Avatar::PlainEvent::SyncHandler(this, &AvatarView::OnLeaveOverlapStart));
        hook(hookedAvatar_->onLeaveOverlapStop, Avatar::PlainEvent::SyncHandler(this, &AvatarView::OnLeaveOverlapStop));
    }
    if (hookedEntity_) {
        hook(hookedEntity_->onDie, Entity::DeathEvent::SyncHandler(this, &AvatarView::OnDie));
        hook(hookedEntity_->onResurrect, Entity::TurnEvent::SyncHandler(this, &AvatarView::OnResurrect));
    }
}

void AvatarView::Update() {
    const Vector2 p = Flat(transform()->position());
    const float moved = Vector2::Distance(lastPosition, p);
    lastPosition = p;
    // With stretchFromSpeed 1, a frame that covers 0.5 units adds 0.5 * 0.01 = 0.005 to the
    // velocity.
    squashVelocity += moved * kSpeedToSquash * stretchFromSpeed;
    // The clamp also bounds the body's scale: at the default maxSquash of 0.8 both axes stay
    // between 0.2 and 1.8. A maxSquash of 1 or more would let an axis reach zero or flip.
    squash = Engine::Mathf::Clamp(squash + Engine::Time::deltaTime() * squashVelocity, -maxSquash, maxSquash);
    // A per-frame spring: not scaled by the frame time.
    squashVelocity -= squashStiffness * squash + squashDamping * squashVelocity;
    squashVelocity = Engine::Mathf::Clamp(squashVelocity, -kMaxSquashVelocity, kMaxSquashVelocity);
    // Positive squash lengthens the body along its local x and thins it along y; negative does the
    // reverse. A squash of 0.2 gives (1.2, 0.8).
    if (body) body->localScale(Vector3(1.0f + squash, 1.0f - squash, 1.0f));
    // The push-out direction is read every frame, so the facing follows it if it changes. A zero
    // direction has no angle and leaves the facing as it was.
    if (avatar && avatar->phase() == AvatarPhase::LeavingOverlap && avatar->leaveOverlapDir() != Vector2::zero())
        FaceDirection(true, avatar->leaveOverlapDir());
}

// ---------------------------------------------------------------------------
// Facing, hands and squash

void AvatarView::FaceDirection(bool rotateAimPivot, Vector2 direction) {
    const float angle = Kelmo::ZeRere2D::GetAngle(direction);
    if (body) body->localRotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
    if (counterRotated) counterRotated->localRotation(Engine::Quaternion::Euler(0.0f, 0.0f, -angle));
    float pivotAngle = angle;
    // Mirroring already turns the view round, so the pivot gets the angle less half a turn when
    // facing left. An angle of 135 gives a pivot of -45 and scale 1; an angle of 30 keeps 30 and
    // sets scale -1.
    if (angle < -90.0f || angle > 90.0f) {
        pivotAngle = angle - 180.0f;
        transform()->localScale(Vector3(1.0f, 1.0f, 1.0f));
    } else {
        transform()->localScale(Vector3(-1.0f, 1.0f, 1.0f));
    }
    // This sets the world rotation, while the body and the counter-rotated part get local ones.
    if (rotateAimPivot && aimPivot) aimPivot->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, pivotAngle));
}

void AvatarView::ShowFullHand() {
    if (emptyHand) emptyHand->SetActive(false);
    if (fullHand) fullHand->SetActive(true);
}

void AvatarView::ShowEmptyHand() {
    if (fullHand) fullHand->SetActive(false);
    if (emptyHand) emptyHand->SetActive(true);
}

// Writes the scale straight away, where the handlers that zero squash leave that to Update. The
// kept velocity can move the squash again in the next frame.
void AvatarView::CancelSquashAndStretch() {
    squash = 0.0f;
    if (body) body->localScale(Vector3(1.0f, 1.0f, 1.0f));
}

bool AvatarView::IsFacingRight() const { return transform()->localScale().x < 0.0f; }

bool AvatarView::Animates() const { return animator && animator->hasController(); }

void AvatarView::SetTrigger(Parameter parameter) {
    if (Animates()) animator->SetTrigger(ParameterId(parameter));
}

// The sign of x is ignored, as the mirrored scale already shows the side. (-0.8, 0.5) fires
// StopSide, (0.5, 0.5) StopUp, and a zero direction falls through to StopDown.
void AvatarView::StopAnimation(const Ref<Projectile>& moving) {
    if (!moving) throw Engine::NullReferenceException("AvatarView.StopAnimation needs a projectile.");
    const Vector2 dir = moving->moveDir;
    // A tie between the axes goes to the vertical triggers.
    if (Engine::Mathf::Abs(dir.x) > Engine::Mathf::Abs(dir.y))
        SetTrigger(StopSide);
    else if (dir.y > 0.0f)
        SetTrigger(StopUp);
    else
        SetTrigger(StopDown);
}

// ---------------------------------------------------------------------------
// Handlers

void AvatarView::OnStartMove(Ref<Projectile>) {
    ShowFullHand();
    SetTrigger(StartMove);
}

void AvatarView::OnTakeStep(Ref<Projectile> moving, int32_t, std::shared_ptr<MovePath>) {
    if (!moving) throw Engine::NullReferenceException("AvatarView.OnTakeStep needs a projectile.");
    FaceDirection(true, moving->moveDir);
    // The stop starts with the last step rather than after it. OnEndMove applies the same state
    // again, which also covers a move that ends with more steps left.
    if (moving->stepsRemaining <= 1) {
        ShowEmptyHand();
        StopAnimation(moving);
        squash = 0.0f;
    }
}

void AvatarView::OnImpact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>) {
    if (!impact) throw Engine::NullReferenceException("AvatarView.OnImpact needs an impact.");
    // The strongest squash along local x: at maxSquash 0.8 the body heads for scale (0.2, 1.8),
    // and the spring then works from there.
    squash = -maxSquash;
    // Facing into the surface.
    FaceDirection(true, -impact->normalDir);
}

void AvatarView::OnEndMove(Ref<Projectile> moving, std::shared_ptr<MovePath>) {
    ShowEmptyHand();
    StopAnimation(moving);
    squash = 0.0f;
}

void AvatarView::OnAim(std::shared_ptr<AimData> aimData) {
    if (!aimData) throw Engine::NullReferenceException("AvatarView.OnAim needs aim data.");
    const bool hasMovement = aimData->hasMovement();
    // Without movement the body still turns to the aim, but the aim pivot keeps its last rotation.
    FaceDirection(hasMovement, aimData->direction);
    if (hasMovement)
        ShowFullHand();
    else
        ShowEmptyHand();
}

void AvatarView::OnStopAiming() { ShowEmptyHand(); }

void AvatarView::OnLeaveOverlapStart() {
    SetTrigger(LeaveOverlapStart);
    leaveOverlapStartTime = Engine::Time::time();
}

void AvatarView::OnLeaveOverlapStop() {
    // A push-out of 0.1 seconds fires Recover; one of 0.2 seconds fires LeaveOverlapStop.
    SetTrigger(Engine::Time::time() - leaveOverlapStartTime < kShortLeaveOverlap ? Recover : LeaveOverlapStop);
}

void AvatarView::OnDie(std::shared_ptr<DeathRecord>) {
    // A bool rather than a trigger: it holds until OnResurrect clears it.
    if (Animates()) animator->SetBool(ParameterId(Dead), true);
}

void AvatarView::OnResurrect() {
    if (Animates()) animator->SetBool(ParameterId(Dead), false);
    SetTrigger(Recover);
}

} // namespace DM
