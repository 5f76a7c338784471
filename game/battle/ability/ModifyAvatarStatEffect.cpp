/*
 * Adds a modifier to one stat of the target avatar on each run and takes temporary ones off when
 * an ability of that avatar ends. Execute and OnAvatarAbilityEnd share the modifiers list: the
 * first appends to it, the second empties it. A derived class chooses the stat through StatOf.
 */
#include "game/battle/ability/ModifyAvatarStatEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyAvatarStatEffect, "DM") {
    type.Field("amount", &ModifyAvatarStatEffect::amount);
    type.Field("isTemporary", &ModifyAvatarStatEffect::isTemporary);
}

using Handler = Avatar::AbilityEvent::AsyncHandler;

std::shared_ptr<PlayerStat> ModifyAvatarStatEffect::Stat() const {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    std::shared_ptr<PlayerStat> stat = StatOf(*avatar);
    if (!stat) throw Engine::NullReferenceException(name() + ": the avatar is not in a fight.");
    return stat;
}

Engine::Task<> ModifyAvatarStatEffect::Execute() {
    std::shared_ptr<PlayerStat> stat = Stat();
    // Comes after Stat(), which throws without an avatar or a fight, so such a failed run leaves
    // no registration behind.
    ability()->targetAvatar()->onAbilityEnd->Add(Handler(this, &ModifyAvatarStatEffect::OnAvatarAbilityEnd));
    auto modifier = std::make_shared<PlayerStatModifier>(amount);
    stat->AddModifier(modifier);
    // The stat and the list hold the same pointer, which lets the end handler name exactly the
    // modifiers this effect added.
    modifiers.Add(modifier);
    co_return;
}

Engine::Task<> ModifyAvatarStatEffect::OnAvatarAbilityEnd(Engine::Ref<PlayerAbility>) {
    ability()->targetAvatar()->onAbilityEnd->Remove(Handler(this, &ModifyAvatarStatEffect::OnAvatarAbilityEnd));
    if (isTemporary) {
        std::shared_ptr<PlayerStat> stat = Stat();
        // After two runs the first end call takes both modifiers off; the second finds the list
        // empty and removes only its registration.
        for (const std::shared_ptr<PlayerStatModifier>& modifier : modifiers) stat->RemoveModifier(modifier);
        modifiers.Clear();
    }
    co_return;
}

} // namespace DM
