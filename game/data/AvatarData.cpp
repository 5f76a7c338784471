/*
 * Sets the starting room levels and answers questions about progress by scanning the lists in
 * order. Biome questions cover both unlocked and beaten biomes, so a biome counts whichever of the
 * two lists holds it.
 */
#include "game/data/AvatarData.h"

#include "engine/core/Exceptions.h"

namespace DM {

namespace {
// Stops at the first arcane entry; an empty biome list gives false.
bool AnyArcane(const Engine::List<Engine::Ref<BiomeData>>& biomes) {
    for (const Engine::Ref<BiomeData>& biome : biomes) {
        for (const BiomeBeastData& entry : biome->beasts) {
            if (entry.arcaneIdentity != nullptr) return true;
        }
    }
    return false;
}

bool AnyNamed(const Engine::List<Engine::Ref<BiomeData>>& biomes, const Engine::String& name) {
    for (const Engine::Ref<BiomeData>& biome : biomes) {
        if (biome->name() == name) return true;
    }
    return false;
}
} // namespace

AvatarData::AvatarData() {
    // Only these four rooms get an entry here, each at level 1.
    roomLevels.Add(HomeBaseRoom::Cellar, 1);
    roomLevels.Add(HomeBaseRoom::Hearth, 1);
    roomLevels.Add(HomeBaseRoom::Workshop, 1);
    roomLevels.Add(HomeBaseRoom::Kitchen, 1);
}

bool AvatarData::areArcaneBeastsAvailable() const {
    return AnyArcane(unlockedBiomes) || AnyArcane(beatenBiomes);
}

bool AvatarData::IsBiomeUnlocked(const Engine::String& biomeName) const {
    return AnyNamed(unlockedBiomes, biomeName) || AnyNamed(beatenBiomes, biomeName);
}

std::shared_ptr<ExpeditionData> AvatarData::GetExpeditionByQuestId(const Engine::String& questId) const {
    for (const std::shared_ptr<ExpeditionData>& expedition : expeditions) {
        if (!expedition) throw Engine::NullReferenceException("An expedition on offer is null.");
        // The quest is tested before its name is read, so an expedition without one is passed over
        // instead of dereferenced.
        if (expedition->quest != nullptr && expedition->quest->name() == questId) return expedition;
    }
    return nullptr;
}

void AvatarData::SetCompanionVisibility(const Engine::Ref<CompanionData>& companion, bool isVisible) {
    // Rejecting the key first leaves companionVisibility unchanged when the call fails.
    if (!companion.wasSet()) throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'key')");
    companionVisibility[companion] = isVisible;
}

} // namespace DM
