/*
 * Registers the address of addressable components as a serialized field and marks it for the
 * inspector.
 */
#include "kelmo/addressables/AddressableMonoBehaviour.h"

#include "engine/core/PropertyAttribute.h"
#include "kelmo/attributes/DisableInInspectorAttribute.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(AddressableMonoBehaviour, "Kelmo") {
    type.Field("_address", &AddressableMonoBehaviour::_address);
    // Attached by name, so this string must change together with the one registered above.
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "_address",
                                                                      DisableInInspectorAttribute());
}

} // namespace Kelmo
