#pragma once
// Essence: the elemental charge bound to the avatar in a fight. Whenever an
// ability's apply-essence effect fires on an impact or a pierce, Apply runs
// the essence's rule (OnAoeOverlap) on the entities the impact names, or on
// those a flashed copy of its own area finds. A stymied avatar applies
// nothing. The binding to the avatar (SetAvatar, made by Avatar::SetEssence)
// follows the avatar's ability start and end.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class AreaOfEffect;
class Avatar;
class Entity;
class EssenceData;
class ImpactRecord;
class PlayerAbility;
class Projectile;

class Essence : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(Essence, AddressableMonoBehaviour)
public:
    using EntityList = Engine::List<Engine::Ref<Entity>>;

    Essence() = default;

    // Serialized, in this order.
    // The designer asset: the HUD shows its name and description.
    Engine::Ref<EssenceData> data;
    // When set, Apply flashes a copy of it at the projectile instead of
    // using the impact's own hit list.
    Engine::Ref<AreaOfEffect> aoePrefab;
    // The base of the avatar's essence-activations stat: the essence applies
    // while a shot's bounce count does not exceed the stat.
    int32_t activations = 1;

    // Set by SetAvatar.
    Engine::Ref<Avatar> avatar;

    // Called by Avatar::SetEssence only: follows the avatar's ability start
    // and end and moves under the avatar, at its position.
    void SetAvatar(Engine::Ref<Avatar> avatar);

    // Reactions to every ability the avatar uses; nothing in the base.
    virtual Engine::Task<> OnAbilityStart(Engine::Ref<PlayerAbility> ability);
    virtual Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> ability);
    // The essence's rule. Every essence kind overrides it; the base has no
    // rule and fails with a not-implemented fault.
    virtual Engine::Task<> OnAoeOverlap(std::shared_ptr<EntityList> entities);

    // Runs the rule for one impact or pierce of the projectile.
    Engine::Task<> Apply(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);

protected:
    // Stops following the avatar.
    void OnDestroy() override;
};

} // namespace DM
