#pragma once
// Essence: the elemental charge bound to the avatar in a fight. Declared ahead
// here with its binding to the avatar (which the avatar's SetEssence makes)
// and the two ability hooks that binding subscribes; the essences complete it
// with their data and their rule.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class Avatar;
class PlayerAbility;

class Essence : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(Essence, AddressableMonoBehaviour)
public:
    Essence() = default;

    // Set by SetAvatar.
    Engine::Ref<Avatar> avatar;

    // Called by Avatar::SetEssence only: follows the avatar's ability start
    // and end and moves under the avatar, at its position.
    void SetAvatar(Engine::Ref<Avatar> avatar);

    // Reactions to every ability the avatar uses; nothing in the base.
    virtual Engine::Task<> OnAbilityStart(Engine::Ref<PlayerAbility> ability);
    virtual Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> ability);

protected:
    // Stops following the avatar.
    void OnDestroy() override;
};

} // namespace DM
