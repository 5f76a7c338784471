/*
 * Registers the scheme's fields with the engine's type system under their text names, then
 * attaches display conditions to the navigation fields. The conditions refer to fields and enum
 * values by text as well, so a rename in the header must be repeated here by hand.
 */
#include "kelmo/input/NavigationScheme.h"

#include "engine/core/PropertyAttribute.h"
#include "kelmo/attributes/ConditionalAttributes.h"

namespace Kelmo {

using Engine::AttributeTargets;
using Engine::MemberAttributes;

ENGINE_DEFINE_TYPE(NavigationScheme, "Kelmo") {
    type.Field("name", &NavigationScheme::name);
    type.Field("confirmAction", &NavigationScheme::confirmAction);
    type.Field("cancelAction", &NavigationScheme::cancelAction);
    type.Field("navigationType", &NavigationScheme::navigationType);
    type.Field("navigateAxis", &NavigationScheme::navigateAxis);
    type.Field("navigateLeft", &NavigationScheme::navigateLeft);
    type.Field("navigateRight", &NavigationScheme::navigateRight);
    type.Field("navigateUp", &NavigationScheme::navigateUp);
    type.Field("navigateDown", &NavigationScheme::navigateDown);

    const Engine::TypeInfo& self = type.info();
    // Tied to the value of navigationType, so the single axis action and the four direction
    // actions are not shown together.
    MemberAttributes::Attach<AttributeTargets::Field>(self, "navigateAxis",
                                                      ShowIfEnumAttribute("navigationType", "Axis"));
    // The four direction fields share one condition, hence the loop over their registered names.
    for (const char* direction : {"navigateLeft", "navigateRight", "navigateUp", "navigateDown"})
        MemberAttributes::Attach<AttributeTargets::Field>(self, direction,
                                                          ShowIfEnumAttribute("navigationType", "Buttons"));
}

} // namespace Kelmo
