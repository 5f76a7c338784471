#pragma once
// Which kinds of mote a beast drops in a biome, how many by level, and the
// spark type behind each mote kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/data/BeastData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BeastSpecies.h"
#include "game/data/Biome.h"
#include "game/data/BiomeData.h"
#include "game/data/LinearTable.h"
#include "game/data/Mote.h"
#include "game/data/SparkData.h"

namespace DM {

// The motes a species drops in a biome, in order.
class MoteDropRate {
    ENGINE_TYPE(MoteDropRate, void)
public:
    Biome biome = Biome::None;
    BeastSpecies species = BeastSpecies::None;
    std::vector<Mote> motes;
};

// The spark type a mote kind stands for (its battle mote prefab is what drops).
class MoteAndData {
    ENGINE_TYPE(MoteAndData, void)
public:
    Mote mote = Mote::None;
    Engine::Ref<SparkData> data;
};

class MoteDropRatesData : public Engine::ScriptableObject {
    ENGINE_TYPE(MoteDropRatesData, ScriptableObject)
public:
    std::vector<MoteDropRate> dropRates;

    // Error exceptions for a missing biome, beast or identity, and for biome
    // or species 0. Without an entry for the pair, a warning and the kinds 1, 6, 5.
    std::vector<Mote> GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome, const std::shared_ptr<BeastData>& beast) const;
    std::vector<Mote> GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome, const Engine::Ref<BeastIdentity>& identity) const;
    std::vector<Mote> GetDroppedMoteTypes(Biome biome, BeastSpecies species) const;
};

class MoteDataLookup : public Engine::ScriptableObject {
    ENGINE_TYPE(MoteDataLookup, ScriptableObject)
public:
    Engine::Ref<MoteDropRatesData> moteDropRatesData;
    // Beast level (colA) to motes dropped (colB).
    Engine::Ref<LinearTable> moteDropAmountTable;
    std::vector<MoteAndData> motes;

    int32_t GetMoteDropAmount(int32_t level) const;
    // The spark type of the first entry for `mote`; InvalidOperationException when none.
    Engine::Ref<SparkData> GetMoteData(Mote mote) const;
    // Nothing (silently) for a beast that drops no motes; nothing with a
    // warning for an identity without species or a biome without its value.
    std::vector<Mote> GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome, const std::shared_ptr<BeastData>& beast) const;
    std::vector<Mote> GetDroppedMoteTypes(const Engine::Ref<BiomeData>& biome, const Engine::Ref<BeastIdentity>& identity) const;
};

} // namespace DM
