/*
 * Gives the derived effects checked access to their avatar, throwing with the effect's name when
 * none is set.
 */
#include "game/battle/avatar/ArmorEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorEffect, "DM") {}

Avatar& ArmorEffect::RequireAvatar() const {
    if (!avatar_) throw Engine::NullReferenceException(name() + ": an armour effect works on an avatar; none is set.");
    return *avatar_;
}

} // namespace DM
