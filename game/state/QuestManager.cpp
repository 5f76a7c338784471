/*
 * Loads the quest assets, works out which may be offered and applies the effects of completing
 * one. Init starts LoadQuests and keeps its task; FindNewQuests polls for the outcome, then tests
 * each quest against completedQuests and the avatar of GlobalGameData. CompleteQuest changes that
 * same set and avatar, so the next search leaves the quest out and sees new prerequisites met.
 */
#include "game/state/QuestManager.h"

#include <exception>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using Engine::List;
using Engine::Ref;
using Engine::Task;

namespace {

// Turns a missing avatar into an exception, so callers can use the result unchecked.
std::shared_ptr<AvatarData> CurrentAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw Engine::NullReferenceException("The game state has no avatar data.");
    return avatar;
}

// Whether one of the avatar's offered expeditions is for this quest.
bool IsOffered(const AvatarData& avatar, const Ref<QuestData>& quest) {
    for (const std::shared_ptr<ExpeditionData>& expedition : avatar.expeditions) {
        if (!expedition) throw Engine::NullReferenceException("An expedition on offer is null.");
        if (expedition->quest == quest) return true;
    }
    return false;
}

} // namespace

Task<> QuestManager::Init() {
    // The task is kept before it is returned, so a caller may discard it and FindNewQuests can
    // still see a failure.
    initTask_ = LoadQuests();
    return initTask_;
}

Task<> QuestManager::LoadQuests() {
    auto handle = Engine::Addressables::LoadAssetsAsync<QuestData>(QuestLabel);
    Task<std::vector<Ref<QuestData>>> loading = handle.Task();
    std::vector<Ref<QuestData>> loaded = co_await loading;
    // The list is filled locally and published last: a non-null allQuests therefore means a
    // complete one, which is what FindNewQuests waits for.
    auto quests = std::make_shared<List<Ref<QuestData>>>();
    quests->AddRange(loaded);
    allQuests = std::move(quests);
}

bool QuestManager::InitHasFailed() const {
    // Before Init there is no task and this is false, so a search begun early goes on waiting.
    return initTask_ && initTask_.IsCompleted() && !initTask_.IsCompletedSuccessfully();
}

Task<List<Ref<QuestData>>> QuestManager::FindNewQuests() {
    List<Ref<QuestData>> result;
    // A failed load never fills the quests: fail with it rather than wait forever.
    Engine::WaitUntil loaded([this] { return allQuests != nullptr || InitHasFailed(); });
    co_await loaded;
    if (!allQuests) {
        Task<> failedInit = initTask_;
        // Awaiting the failed task rethrows its exception, so the null allQuests is never
        // dereferenced below.
        co_await failedInit;
    }

    // A snapshot: the walk may wait for the dialogue manager.
    const std::vector<Ref<QuestData>> quests(allQuests->begin(), allQuests->end());
    std::shared_ptr<AvatarData> avatar = CurrentAvatar();
    bool storiesReady = false;
    for (const Ref<QuestData>& quest : quests) {
        if (completedQuests.Contains(quest)) continue;
        if (IsOffered(*avatar, quest)) continue;

        // Each condition the quest sets raises requirements, and met as well if it holds. A quest
        // with no conditions ends at 0 of 0 and is offered.
        int requirements = 0;
        int met = 0;
        // Early visibility replaces the normal renown requirement instead of adding to it: with
        // early level 3, required level 5 and an avatar at 4, the quest counts 1 of 1.
        if (quest->earlyVisibility.renownLevel > 0) {
            ++requirements;
            if (avatar->renownLevel >= quest->earlyVisibility.renownLevel) ++met;
        } else if (quest->renownRequired > 0) {
            ++requirements;
            if (avatar->renownLevel >= quest->renownRequired) ++met;
        }
        if (!Engine::String::IsNullOrEmpty(quest->storyPhase.story) && quest->storyPhase.phase > 0) {
            ++requirements;
            std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager();
            if (!dialogue) throw Engine::NullReferenceException("The game state has no dialogue manager.");
            // The wait happens at most once per search, and only if a candidate quest has a story
            // condition.
            if (!storiesReady) {
                // Story progress exists only once the dialogue databases are read.
                Task<> dialogueInit = dialogue->initializeTask();
                if (dialogueInit) co_await dialogueInit;
                storiesReady = true;
            }
            if (dialogue->GetStoryPhaseProgress(quest->storyPhase.story) >= quest->storyPhase.phase) ++met;
        }
        if (quest->prerequisiteQuest != nullptr) {
            ++requirements;
            if (completedQuests.Contains(quest->prerequisiteQuest)) ++met;
        }
        if (met == requirements) result.Add(quest);
    }
    co_return result;
}

void QuestManager::CompleteQuest(const Ref<QuestData>& quest, bool giveRewards) {
    if (quest == nullptr) throw Engine::ArgumentNullException("A quest to complete is required. (Parameter 'quest')");
    completedQuests.Add(quest);

    std::shared_ptr<AvatarData> a = CurrentAvatar();
    // Checks every entry before any is removed, because the predicate below dereferences them all.
    for (const std::shared_ptr<ExpeditionData>& expedition : a->expeditions) {
        if (!expedition) throw Engine::NullReferenceException("An expedition on offer is null.");
    }
    a->expeditions.RemoveAll([&](const std::shared_ptr<ExpeditionData>& e) { return e->quest == quest; });
    if (!giveRewards) return;

    if (quest->unlockBiome != nullptr) {
        a->beatenBiomes.AddRange(a->unlockedBiomes);
        if (!quest->keepCurrentBiomes) a->unlockedBiomes.Clear();
        a->unlockedBiomes.Add(quest->unlockBiome);
    }
    if (quest->unlockCompanion != nullptr) a->unlockedCompanions.Add(quest->unlockCompanion);
    if (quest->unlockUpgrading) a->unlockedUpgrading = true;
    if (quest->unlockRecycling) a->unlockedRecycling = true;
    if (quest->unlockConditions) a->unlockedConditions = true;
    if (quest->unlockArcane) a->unlockedArcane = true;
    // Slots go from 2 to 3, but 3 stays 3.
    if (quest->addCraftingSlot && a->craftingSlots <= 2) a->craftingSlots += 1;
    for (const Ref<Equipment>& equipment : quest->rewardEquipment) {
        if (!a->equipmentData) throw Engine::NullReferenceException("The avatar has no equipment data.");
        a->equipmentData->AddToInventory(equipment);
    }
    // The level is assigned, not added: a reward of 2 sets the room to 2, and 0 means no room
    // reward.
    if (quest->roomUpgrade.level > 0) a->roomLevels[quest->roomUpgrade.room] = quest->roomUpgrade.level;
    // The reward can hide a companion as well as show one, depending on isVisible.
    if (quest->companionVisibilityReward.companion != nullptr) {
        a->SetCompanionVisibility(quest->companionVisibilityReward.companion,
                                  quest->companionVisibilityReward.isVisible);
    }
}

} // namespace DM
