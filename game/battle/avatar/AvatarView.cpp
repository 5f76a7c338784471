#include "game/battle/avatar/AvatarView.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(AvatarView, "DM") { type.Requires<Engine::Animator>(); }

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

} // namespace DM
