// Member tables of the beast species, element and appearance assets.
#include "game/data/BeastIdentity.h"

#include "engine/core/Mathf.h"
#include "game/data/BeastAppearanceData.h"

namespace DM {

// Each entry pairs a name, spelled like the member, with a pointer to that member; a renamed
// member needs its entry changed too.
ENGINE_DEFINE_TYPE(BeastElement, "DM") {
    type.Field("displayName", &BeastElement::displayName);
    type.Field("description", &BeastElement::description);
    type.Field("elementType", &BeastElement::elementType);
    type.Field("icon", &BeastElement::icon);
    type.Field("smallIcon", &BeastElement::smallIcon);
}

// BeastAppearanceData holds four of these by value, one per tile kind, so they are entries inside
// that asset and not assets of their own.
ENGINE_DEFINE_TYPE(BeastTileMaterials, "DM") {
    type.Field("tileMaterial", &BeastTileMaterials::tileMaterial);
    type.Field("interiorMortarMaterial", &BeastTileMaterials::interiorMortarMaterial);
}

ENGINE_DEFINE_TYPE(BeastAppearanceData, "DM") {
    type.Field("exteriorMortarMaterial", &BeastAppearanceData::exteriorMortarMaterial);
    type.Field("barrierMortarMaterial", &BeastAppearanceData::barrierMortarMaterial);
    type.Field("barrierMaterial", &BeastAppearanceData::barrierMaterial);
    type.Field("color", &BeastAppearanceData::color);
    type.Field("scaleMaterials", &BeastAppearanceData::scaleMaterials);
    type.Field("coreMaterials", &BeastAppearanceData::coreMaterials);
    type.Field("solidMaterials", &BeastAppearanceData::solidMaterials);
    type.Field("altScaleMaterials", &BeastAppearanceData::altScaleMaterials);
}

// The last six entries form three pairs, a whole base and a fractional growth, in the shape
// StatAtLevel takes as its first two arguments.
ENGINE_DEFINE_TYPE(BeastIdentity, "DM") {
    type.Field("displayName", &BeastIdentity::displayName);
    type.Field("battlePrefab", &BeastIdentity::battlePrefab);
    type.Field("species", &BeastIdentity::species);
    type.Field("element", &BeastIdentity::element);
    type.Field("dropsMotes", &BeastIdentity::dropsMotes);
    type.Field("baseStr", &BeastIdentity::baseStr);
    type.Field("strPerLevel", &BeastIdentity::strPerLevel);
    type.Field("baseDef", &BeastIdentity::baseDef);
    type.Field("defPerLevel", &BeastIdentity::defPerLevel);
    type.Field("baseAggro", &BeastIdentity::baseAggro);
    type.Field("aggroPerLevel", &BeastIdentity::aggroPerLevel);
}

// Level 0 gives the base itself. With base 3 and 0.25 per level, level 3 gives 3 + floor(0.75) = 3
// and level 4 gives 4.
int32_t BeastIdentity::StatAtLevel(int32_t base, float perLevel, int32_t level) {
    // Kept in float on purpose: in double, -0.1f * 10 is just below -1 and
    // the floor would give one less.
    const float product = perLevel * static_cast<float>(level);
    // Flooring rounds towards negative infinity, so a negative growth costs a whole point at once:
    // base 5 with -0.1 per level is 4 at level 1, still 4 at level 10, and 3 at level 11.
    return base + Engine::Mathf::FloorToInt(product);
}

} // namespace DM
