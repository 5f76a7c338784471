/*
 * Answers what a beast drops in two layers. MoteDataLookup first turns beasts without drops and
 * incomplete assets into an empty list, then passes the rest to MoteDropRatesData. There the
 * overloads narrow from beast to identity to a biome and species pair, which is searched in
 * dropRates. The inner layer throws on values the outer one tolerates, so calling it directly is
 * stricter.
 */
#include "game/data/MoteDataLookup.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(MoteDropRate, "DM") {
    type.Field("biome", &MoteDropRate::biome);
    type.Field("species", &MoteDropRate::species);
    type.Field("motes", &MoteDropRate::motes);
}

ENGINE_DEFINE_TYPE(MoteAndData, "DM") {
    type.Field("mote", &MoteAndData::mote);
    type.Field("data", &MoteAndData::data);
}

ENGINE_DEFINE_TYPE(MoteDropRatesData, "DM") { type.Field("dropRates", &MoteDropRatesData::dropRates); }

ENGINE_DEFINE_TYPE(MoteDataLookup, "DM") {
    type.Field("moteDropRatesData", &MoteDataLookup::moteDropRatesData);
    type.Field("moteDropAmountTable", &MoteDataLookup::moteDropAmountTable);
    type.Field("motes", &MoteDataLookup::motes);
}

std::vector<Mote> MoteDropRatesData::GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome,
                                                         const std::shared_ptr<BeastData>& beast) const {
    // Repeated in the identity overload, but tested here first so that a call missing both
    // arguments reports the biome.
    if (biome == nullptr) throw Engine::Exception("Mote drop rates were asked without a biome.");
    if (!beast) throw Engine::Exception("Mote drop rates were asked without a beast.");
    return GetDroppedMoteTypes(biome, beast->identity);
}

std::vector<Mote> MoteDropRatesData::GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome,
                                                         const Engine::Ref<BeastIdentity>& identity) const {
    if (biome == nullptr) throw Engine::Exception("Mote drop rates were asked without a biome.");
    if (identity == nullptr) throw Engine::Exception("Mote drop rates were asked without a beast identity.");
    return GetDroppedMoteTypes(biome->biome, identity->species);
}

std::vector<Mote> MoteDropRatesData::GetDroppedMoteTypes(Biome biome, BeastSpecies species) const {
    if (biome == Biome::None) throw Engine::Exception("Mote drop rates were asked for no biome.");
    if (species == BeastSpecies::None) throw Engine::Exception("Mote drop rates were asked for no beast species.");
    for (const MoteDropRate& rate : dropRates) {
        // The first entry for a pair wins, and later duplicates are never reached. An entry whose
        // motes list is empty returns that empty list, without the warning or the default motes.
        if (rate.biome == biome && rate.species == species) return rate.motes;
    }
    Engine::Debug::LogWarning(
        Engine::Format("No mote drop rates for the species {0} in the biome {1}; the default motes drop.", DM::ToString(species), DM::ToString(biome)),
        this);
    return {Mote::Ember, Mote::Bloom, Mote::Stone};
}

// The table is a step function: a level between two rows takes the lower row's amount, and a level
// below the first row gives 0. The first call may build the table.
int32_t MoteDataLookup::GetMoteDropAmount(int32_t level) const { return moteDropAmountTable->GetValue(level); }

Engine::Ref<SparkData> MoteDataLookup::GetMoteData(Mote mote) const {
    for (const MoteAndData& entry : motes) {
        // The data is returned as stored, so an entry with an unset spark gives an empty Ref
        // rather than the exception below.
        if (entry.mote == mote) return entry.data;
    }
    throw Engine::InvalidOperationException("Sequence contains no matching element");
}

std::vector<Mote> MoteDataLookup::GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome,
                                                      const std::shared_ptr<BeastData>& beast) const {
    // Must precede the read of beast->identity, which would otherwise dereference a null pointer.
    if (!beast) throw Engine::NullReferenceException("Dropped motes were asked without a beast.");
    return GetDroppedMoteTypes(biome, beast->identity);
}

std::vector<Mote> MoteDataLookup::GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome,
                                                      const Engine::Ref<BeastIdentity>& identity) const {
    // Tested first, so a beast that drops no motes causes no warning about its species, and the
    // biome isn't even read.
    if (!identity->dropsMotes) return {};
    // This check and the biome check below keep None from reaching MoteDropRatesData, which throws
    // for it; here a half-filled asset costs only a warning and the drops.
    if (identity->species == BeastSpecies::None) {
        Engine::Debug::LogWarning("The beast '" + identity->displayName + "' has no species, so it drops no motes.", this);
        return {};
    }
    if (biome->biome == Biome::None) {
        Engine::Debug::LogWarning("The biome '" + biome->displayName + "' has no biome value, so no motes drop there.", this);
        return {};
    }
    return moteDropRatesData->GetDroppedMoteTypes(biome, identity);
}

} // namespace DM
