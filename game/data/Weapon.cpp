#include "game/data/Weapon.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(Weapon, "DM") { type.Field("upgradedAbilityField", &Weapon::upgradedAbilityField); }

Engine::Ref<AbilityData> Weapon::GetUpgradedAbility() {
    if (Engine::String::IsNullOrEmpty(upgradedAbilityField)) {
        Engine::Debug::LogWarning("The weapon '" + name() + "' names no upgraded ability field.", this);
        return {};
    }
    if (upgradedAbility_) return upgradedAbility_;

    // The named field through the type registry: any serialized field of the
    // piece may be named, but only an ability field yields an ability.
    const Engine::TypeInfo& type = GetType();
    bool found = false;
    Engine::Ref<AbilityData> ability;
    type.ForEachField(type.FromObject(this), [&](const Engine::FieldInfo& field, void* address) {
        if (found || field.name != upgradedAbilityField) return;
        found = true;
        if (field.kind->cppType && *field.kind->cppType == typeid(Engine::Ref<AbilityData>))
            ability = *static_cast<const Engine::Ref<AbilityData>*>(address);
    });
    if (!found)
        throw Engine::NullReferenceException("The weapon '" + name() + "' has no field named '" +
                                             upgradedAbilityField + "' for its upgraded ability.");
    upgradedAbility_ = ability;
    return upgradedAbility_;
}

} // namespace DM
