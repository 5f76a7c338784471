/*
 * Answers what an expedition shows and whether it can start, reading from its quest when there is
 * one and from its own stored values otherwise. Without a quest the departure checks pass and the
 * avatar is not looked at.
 */
#include "game/data/ExpeditionData.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"

namespace DM {

namespace {
const AvatarData& Checked(const std::shared_ptr<AvatarData>& avatar) {
    if (!avatar) throw Engine::NullReferenceException("The expedition was asked about a null avatar.");
    return *avatar;
}

const ClueData& CluesOf(const QuestData& quest) {
    if (!quest.clues) throw Engine::NullReferenceException("The quest '" + quest.name() + "' has no clue data.");
    return *quest.clues;
}
} // namespace

std::shared_ptr<BeastData> ExpeditionData::beast() {
    if (!quest) return beast_;
    const QuestData& q = *quest;
    // Reusing the stored beast keeps its state between calls. A changed identity or level replaces
    // it, and with it any beast set earlier.
    if (beast_ && beast_->identity == q.beastIdentity && beast_->level == q.beastLevel) return beast_;
    beast_ = std::make_shared<BeastData>(q.beastIdentity, q.beastLevel);
    return beast_;
}

Engine::Ref<BiomeData> ExpeditionData::biome() const { return quest ? quest->biome : biome_; }

Engine::String ExpeditionData::displayName() const { return quest ? quest->displayName : displayName_; }

Engine::String ExpeditionData::description() const { return quest ? quest->description : description_; }

Engine::Ref<Engine::Sprite> ExpeditionData::nextClueIcon() const {
    if (!quest) return {};
    const std::shared_ptr<ClueData>& clues = quest->clues;
    if (!clues || clues->clueCount == 0 || clues->icons.empty()) return {};
    const int32_t last = static_cast<int32_t>(clues->icons.size()) - 1;
    // Clamps to the last icon: with three icons, one clue found gives index 1 and five found give
    // index 2. Only a negative cluesFound can make the index negative.
    const int32_t index = std::min(cluesFound, last);
    if (index < 0) throw Engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return clues->icons[static_cast<std::size_t>(index)];
}

bool ExpeditionData::HasEnoughRenown(const std::shared_ptr<AvatarData>& avatar) const {
    if (!quest) return true;
    return Checked(avatar).renownLevel >= quest->renownRequired;
}

bool ExpeditionData::HasFoundEnoughClues() const {
    if (!quest) return true;
    return cluesFound >= CluesOf(*quest).clueCount;
}

bool ExpeditionData::CanDepartOnExpedition(const std::shared_ptr<AvatarData>& avatar) const {
    // Renown is tested first, so an avatar below the requirement gets false even when the quest
    // lacks clue data, which would otherwise throw.
    if (quest && Checked(avatar).renownLevel < quest->renownRequired) return false;
    return HasFoundEnoughClues();
}

} // namespace DM
