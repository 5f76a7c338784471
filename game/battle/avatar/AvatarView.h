#pragma once
// AvatarView: the avatar's presentation. It turns what the avatar and its own
// projectile do into animation: the facing, a squash and stretch of the body
// that follows the avatar's speed, the hand props that show whether a shot is
// loaded, and the animator parameters of moving, stopping, the overlap
// push-out, dying and coming back. It changes no game state and nothing waits
// for it.
//
// The view requires the animator and the projectile but not the Avatar
// although it sits beside one: the avatar requires the view, and a
// requirement in both directions would never finish adding components. So an
// avatar added to an object that is already awake finds its view awake
// without it; the view then hooks only the projectile and the entity. Avatars
// built whole (a prefab, or every component given to GameObject::New) are
// fully hooked.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace DM {

class AimData;
class Avatar;
class DeathRecord;
class Entity;
class ImpactRecord;
class MovePath;
class Projectile;

class AvatarView : public Engine::MonoBehaviour {
    ENGINE_TYPE(AvatarView, MonoBehaviour)
public:
    // The animator parameters, by their index in the table.
    enum Parameter : int32_t {
        LeaveOverlapStart = 0,  // trigger: a push out of an overlap starts
        Recover = 1,            // trigger: a short push-out ended, or the entity came back
        LeaveOverlapStop = 2,   // trigger: a longer push-out ended
        Dead = 3,               // bool: the entity is dead
        StopSide = 4,           // trigger: a mostly sideways move stopped
        StopUp = 5,             // trigger: a move with an upward part stopped
        StopDown = 6,           // trigger: any other move stopped
        StartMove = 7,          // trigger: a move started
    };
    static constexpr int32_t kParameterCount = 8;
    static constexpr std::array<const char*, kParameterCount> parameterNames = {
        "LeaveOverlapStart", "Recover", "LeaveOverlapStop", "Dead", "StopSide", "StopUp", "StopDown", "StartMove"};
    // The animator id of a parameter, computed once for the class.
    static int32_t ParameterId(Parameter parameter);

    // A push-out that ends sooner than this (engine seconds) counts as short.
    static constexpr float kShortLeaveOverlap = 0.15f;
    // How much of the distance moved in a frame feeds the squash velocity.
    static constexpr float kSpeedToSquash = 0.01f;
    // Bound of the squash velocity (squash units per second). The spring acts
    // once per frame, so a damping of 2 or more overshoots further every
    // frame; the bound keeps such tuning finite (the squash itself is clamped).
    static constexpr float kMaxSquashVelocity = 100.0f;

    AvatarView() = default;

    // Designer-set: the turning body, the part kept upright against it, the
    // aim pivot, and the two hand props. Each may be missing.
    Engine::Ref<Engine::Transform> body;
    Engine::Ref<Engine::Transform> counterRotated;
    Engine::Ref<Engine::Transform> aimPivot;
    Engine::Ref<Engine::GameObject> emptyHand;
    Engine::Ref<Engine::GameObject> fullHand;

    // Squash and stretch tuning.
    float stretchFromSpeed = 1.0f;
    float maxSquash = 0.8f;
    float squashStiffness = 10.0f;
    float squashDamping = 10.0f;

    // Found on the same object when the view wakes.
    Engine::Ref<Avatar> avatar;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Projectile> projectile;

    // Runtime state a renderer reads.
    float squash = 0.0f;
    float squashVelocity = 0.0f;
    Engine::Vector2 lastPosition;
    // Engine time at which the current push-out began.
    float leaveOverlapStartTime = 0.0f;

    // Turns the body towards the direction; the art faces left, so facing
    // right mirrors the view (local x scale -1). Exactly +-90 degrees faces right.
    void FaceDirection(bool rotateAimPivot, Engine::Vector2 direction);
    void ShowFullHand();
    void ShowEmptyHand();
    // Ends the squash at once (the velocity is kept), the body at unit scale.
    void CancelSquashAndStretch();
    // The view is mirrored (negative local x scale).
    bool IsFacingRight() const;
    // One of the three stop triggers from the projectile's move direction.
    void StopAnimation(const Engine::Ref<Projectile>& projectile);

    // Handlers, all plain callbacks, hooked while the view is enabled.
    void OnStartMove(Engine::Ref<Projectile> projectile);
    void OnTakeStep(Engine::Ref<Projectile> projectile, int32_t step, std::shared_ptr<MovePath> path);
    void OnImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                  std::shared_ptr<MovePath> path);
    void OnEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path);
    void OnAim(std::shared_ptr<AimData> aimData);
    void OnStopAiming();
    void OnLeaveOverlapStart();
    void OnLeaveOverlapStop();
    void OnDie(std::shared_ptr<DeathRecord> record);
    void OnResurrect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // An animator with a controller: without one there is nothing to drive,
    // and the view stays quiet rather than warn at every event.
    bool Animates() const;
    void SetTrigger(Parameter parameter);
    void Hook(bool add);

    // What OnEnable hooked, so OnDisable leaves the same ones.
    Engine::Ref<Projectile> hookedProjectile_;
    Engine::Ref<Avatar> hookedAvatar_;
    Engine::Ref<Entity> hookedEntity_;
};

} // namespace DM
