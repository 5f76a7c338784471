#pragma once
// StatusFieldEffect: one thing a status field does to the avatar that stands
// in it when the player is about to choose an action.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Avatar;

class StatusFieldEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(StatusFieldEffect, MonoBehaviour)
public:
    virtual Engine::Task<> Apply(Engine::Ref<Avatar> avatar) = 0;

protected:
    StatusFieldEffect() = default;
};

} // namespace DM
