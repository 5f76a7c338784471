#pragma once
// PrefabAttribute: names the prefab (a Resources path) a SingletonManager<T>
// builds its object from. It stands on the class and is inherited:
//
//   Engine::MemberAttributes::Attach<Engine::AttributeTargets::Class>(
//       Engine::TypeOf<Jukebox>(), "", PrefabAttribute("Singletons/Jukebox"));
#include "engine/core/PropertyAttribute.h"
#include "engine/core/String.h"

namespace DM {

class PrefabAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage{Engine::AttributeTargets::Class, false, true};

    explicit PrefabAttribute(Engine::String prefabName) : prefabName_(std::move(prefabName)) {}

    const Engine::String& PrefabName() const noexcept { return prefabName_; }
    void PrefabName(Engine::String value) { prefabName_ = std::move(value); }

private:
    Engine::String prefabName_;
};

} // namespace DM
