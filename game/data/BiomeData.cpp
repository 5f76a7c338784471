/*
 * Registers the members of a biome and of the two value types nested in it, and maps an element
 * type to the biome's matching beast appearance. The tracking data and the beast entries live
 * inside the biome asset, while identities and appearances are references to other assets.
 */
#include "game/data/BiomeData.h"

namespace DM {

ENGINE_DEFINE_TYPE(BiomeTrackingData, "DM") {
    type.Field("materialIcon", &BiomeTrackingData::materialIcon);
    type.Field("backgroundColor", &BiomeTrackingData::backgroundColor);
    type.Field("objectPrefabs", &BiomeTrackingData::objectPrefabs);
    type.Field("essences", &BiomeTrackingData::essences);
    type.Field("consumables", &BiomeTrackingData::consumables);
}

// Identities and element weights correspond by prefix, shard to arcane, so a new identity needs a
// weight of its own beside it. The separate `weight` belongs to the entire entry.
ENGINE_DEFINE_TYPE(BiomeBeastData, "DM") {
    type.Field("minRenownLevel", &BiomeBeastData::minRenownLevel);
    type.Field("weight", &BiomeBeastData::weight);
    type.Field("shardIdentity", &BiomeBeastData::shardIdentity);
    type.Field("secondIdentity", &BiomeBeastData::secondIdentity);
    type.Field("thirdIdentity", &BiomeBeastData::thirdIdentity);
    type.Field("arcaneIdentity", &BiomeBeastData::arcaneIdentity);
    type.Field("shardWeight", &BiomeBeastData::shardWeight);
    type.Field("secondWeight", &BiomeBeastData::secondWeight);
    type.Field("thirdWeight", &BiomeBeastData::thirdWeight);
    type.Field("arcaneWeight", &BiomeBeastData::arcaneWeight);
}

// The digit in each beastAppearance name is the numeric value of the element type it serves, the
// same pairing GetBeastAppearance spells out.
ENGINE_DEFINE_TYPE(BiomeData, "DM") {
    type.Field("displayName", &BiomeData::displayName);
    type.Field("biome", &BiomeData::biome);
    type.Field("skipTracking", &BiomeData::skipTracking);
    type.Field("generatesExpeditions", &BiomeData::generatesExpeditions);
    type.Field("locationNames", &BiomeData::locationNames);
    type.Field("pinCount", &BiomeData::pinCount);
    type.Field("listOrder", &BiomeData::listOrder);
    type.Field("icon", &BiomeData::icon);
    type.Field("trackingData", &BiomeData::trackingData);
    type.Field("beasts", &BiomeData::beasts);
    type.Field("maxBeastLevel", &BiomeData::maxBeastLevel);
    type.Field("beastAppearance1", &BiomeData::beastAppearance1);
    type.Field("beastAppearance2", &BiomeData::beastAppearance2);
    type.Field("beastAppearance3", &BiomeData::beastAppearance3);
    type.Field("beastAppearance4", &BiomeData::beastAppearance4);
    type.Field("battleBackground", &BiomeData::battleBackground);
    type.Field("musicTrack", &BiomeData::musicTrack);
    type.Field("ambienceTrack", &BiomeData::ambienceTrack);
    type.Field("trackingMoveSound", &BiomeData::trackingMoveSound);
}

// A new element type needs a member, an entry in the table above and a case here; without the case
// it falls to the default and yields no appearance.
Engine::Ref<BeastAppearanceData> BiomeData::GetBeastAppearance(BeastElementType elementType) const {
    switch (elementType) {
    case BeastElementType::Fire: return beastAppearance1;
    case BeastElementType::Water: return beastAppearance2;
    case BeastElementType::Earth: return beastAppearance3;
    case BeastElementType::Air: return beastAppearance4;
    // Covers None and numbers outside the enum. The empty reference looks the same as an
    // appearance slot left unassigned, so a caller can't tell the two apart from the result.
    default: return {};
    }
}

} // namespace DM
