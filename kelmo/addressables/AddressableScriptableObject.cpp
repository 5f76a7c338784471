/*
 * Registers the address of addressable data assets as a serialized field and marks it for the
 * inspector.
 */
#include "kelmo/addressables/AddressableScriptableObject.h"

#include "engine/core/PropertyAttribute.h"
#include "kelmo/attributes/DisableInInspectorAttribute.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(AddressableScriptableObject, "Kelmo") {
    type.Field("_address", &AddressableScriptableObject::_address);
    // Attached by name, so this string must change together with the one registered above.
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "_address",
                                                                      DisableInInspectorAttribute());
}

} // namespace Kelmo
