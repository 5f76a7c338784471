#include "game/battle/avatar/AvatarView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

ENGINE_DEFINE_TYPE(AvatarView, "DM") {
    type.Requires<Engine::Animator>();
    type.Field("body", &AvatarView::body);
    type.Field("counterRotated", &AvatarView::counterRotated);
    type.Field("aimPivot", &AvatarView::aimPivot);
}

int32_t AvatarView::ParameterId(Parameter parameter) {
    static const std::array<int32_t, kParameterCount> ids = [] {
        std::array<int32_t, kParameterCount> made{};
        for (int32_t i = 0; i < kParameterCount; ++i) made[static_cast<std::size_t>(i)] = Engine::Animator::StringToHash(parameterNames[static_cast<std::size_t>(i)]);
        return made;
    }();
    if (parameter < 0 || parameter >= kParameterCount)
        throw Engine::ArgumentOutOfRangeException("AvatarView has no animator parameter " + std::to_string(parameter) + ".");
    return ids[static_cast<std::size_t>(parameter)];
}

void AvatarView::Awake() { animator = GetComponent<Engine::Animator>(); }

void AvatarView::FaceDirection(bool rotateAimPivot, Engine::Vector2 direction) {
    const float angle = Kelmo::ZeRere2D::GetAngle(direction);
    if (body) body->localRotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
    if (counterRotated) counterRotated->localRotation(Engine::Quaternion::Euler(0.0f, 0.0f, -angle));
    float pivotAngle = angle;
    if (angle < -90.0f || angle > 90.0f) {
        pivotAngle = angle - 180.0f;
        transform()->localScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    } else {
        transform()->localScale(Engine::Vector3(-1.0f, 1.0f, 1.0f));
    }
    if (rotateAimPivot && aimPivot) aimPivot->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, pivotAngle));
}

} // namespace DM
