// Names of the world enumerations and the member table of BeastModifier.
#include "engine/text/Number.h"
#include "game/data/BeastModifier.h"
#include "game/data/BeastSpecies.h"
#include "game/data/Biome.h"

namespace DM {

// Registers the modifier's two fields under the names used for serialized data.
ENGINE_DEFINE_TYPE(BeastModifier, "DM") {
    type.Field("type", &BeastModifier::type);
    type.Field("condition", &BeastModifier::condition);
}

// Gives the enumerator's own name, not localized text. The switch has no default, so a compiler
// that checks enum switches can point out a newly added biome without a case.
Engine::String ToString(Biome biome) {
    switch (biome) {
    case Biome::None: return "None";
    case Biome::Forest: return "Forest";
    case Biome::Marsh: return "Marsh";
    case Biome::Highlands: return "Highlands";
    case Biome::Dunes: return "Dunes";
    case Biome::Tundra: return "Tundra";
    case Biome::Caverns: return "Caverns";
    case Biome::Coast: return "Coast";
    case Biome::Ruins: return "Ruins";
    }
    // A value that matches no case comes out as its decimal number, so an unmatched 99 reads "99".
    return Engine::ToString(static_cast<int32_t>(biome));
}

Engine::String ToString(BeastSpecies species) {
    switch (species) {
    case BeastSpecies::None: return "None";
    case BeastSpecies::Drake: return "Drake";
    case BeastSpecies::Stag: return "Stag";
    case BeastSpecies::Serpent: return "Serpent";
    case BeastSpecies::Golem: return "Golem";
    case BeastSpecies::Wolf: return "Wolf";
    case BeastSpecies::Toad: return "Toad";
    case BeastSpecies::Beetle: return "Beetle";
    }
    // As for biomes, an unmatched species is written as its number instead of failing.
    return Engine::ToString(static_cast<int32_t>(species));
}

} // namespace DM
