#pragma once
// ArmorEffect: one fixed change an armour set or a snail charm makes to the
// avatar or the fight while it is active. Inactive until its set (or charm)
// gives it the avatar and starts it; stopped when the set goes with the
// fight. An effect stopped without an avatar (never started, or the avatar
// already gone) does nothing.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Avatar;

class ArmorEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArmorEffect, MonoBehaviour)
public:
    Engine::Ref<Avatar> avatar() const { return avatar_; }
    void avatar(Engine::Ref<Avatar> value) { avatar_ = std::move(value); }

    virtual void StartListeners() = 0;
    virtual void StopListeners() = 0;

protected:
    ArmorEffect() = default;
    // The avatar, or a clear failure when the effect was started without one.
    Avatar& RequireAvatar() const;

private:
    Engine::Ref<Avatar> avatar_;
};

} // namespace DM
