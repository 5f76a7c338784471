/*
 * Registers the test assets' and components' fields under the names that content JSON uses.
 * Counters and flags that tests merely inspect are left out, so content does not set them.
 */
#include "AssetTestTypes.h"

namespace AssetTests {

ENGINE_DEFINE_TYPE(ItemData, "Testing") {
    type.Field("displayName", &ItemData::displayName);
    type.Field("power", &ItemData::power);
    type.Field("upgrade", &ItemData::upgrade);
    type.Field("prefab", &ItemData::prefab);
    type.Field("parts", &ItemData::parts);
}

ENGINE_DEFINE_TYPE(QuestData, "Testing") { type.Field("order", &QuestData::order); }

ENGINE_DEFINE_TYPE(Spinner, "Testing") {
    type.Field("speed", &Spinner::speed);
    type.Field("pivot", &Spinner::pivot);
    type.Field("partner", &Spinner::partner);
    type.Field("self", &Spinner::self);
    type.Field("item", &Spinner::item);
    type.Field("marks", &Spinner::marks);
}

ENGINE_DEFINE_TYPE(Helper, "Testing") { type.Field("value", &Helper::value); }

ENGINE_DEFINE_TYPE(Needy, "Testing") {
    type.Field("level", &Needy::level);
    // Declares that a Needy depends on a Helper on the same object.
    type.Requires<Helper>();
}

} // namespace AssetTests
