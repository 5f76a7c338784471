#pragma once
// QuestManager: every quest of the game and the ones the player completed.
// It tells which quests have become available to offer (renown, early
// visibility, a prerequisite quest, a story phase) and completes a quest:
// marks it, withdraws the expeditions offered for it and, when asked, grants
// its rewards to the avatar of GlobalGameData::I().
//
// Quests are compared by asset identity. Init's loads are never released.
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/QuestData.h"

namespace DM {

class QuestManager : public Engine::Shared {
public:
    using QuestSet = Engine::HashSet<Engine::Ref<QuestData>, std::hash<Engine::Ref<QuestData>>, SameAsset>;

    // The label every quest asset carries.
    static constexpr const char* QuestLabel = "quest";

    // No quests yet (allQuests null), none completed.
    QuestManager() = default;

    // Every quest asset, in load order; null until Init has finished.
    std::shared_ptr<Engine::List<Engine::Ref<QuestData>>> allQuests;
    // In the order they were completed.
    QuestSet completedQuests;

    // The completed set itself, not a copy.
    QuestSet& allCompletedQuests() noexcept { return completedQuests; }
    const QuestSet& allCompletedQuests() const noexcept { return completedQuests; }

    // Loads every quest asset by its label. The task is also kept: a failure
    // leaves allQuests null and is what FindNewQuests then fails with.
    Engine::Task<> Init();
    // The task of the last Init (null before one).
    const Engine::Task<>& initTask() const noexcept { return initTask_; }

    // The quests that may now be offered, in the order of allQuests: neither
    // completed nor already offered, with every requirement met. Waits (once a
    // frame) until the quests have loaded, or fails with Init's failure; waits
    // for the dialogue manager's initialisation before reading a story phase.
    // Changes nothing.
    Engine::Task<Engine::List<Engine::Ref<QuestData>>> FindNewQuests();

    // Marks the quest completed, withdraws its offered expeditions, then, with
    // giveRewards, grants its rewards (biome, companion, unlocks, a crafting
    // slot up to 3, equipment, a room level, a companion's visibility).
    // ArgumentNullException for no quest.
    void CompleteQuest(const Engine::Ref<QuestData>& quest, bool giveRewards);

private:
    Engine::Task<> LoadQuests();
    bool InitHasFailed() const;

    Engine::Task<> initTask_;
};

} // namespace DM
