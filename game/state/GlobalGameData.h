#pragma once
// GlobalGameData: the player's progress carried from scene to scene: the
// avatar's data, the dialogue manager, the quest manager and the expedition
// under way. One component on a persistent game object of its own, made by
// the first I(); a GlobalGameData placed in a scene by hand is never found.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarData.h"
#include "game/data/ExpeditionData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/state/QuestManager.h"

namespace DM {

class GlobalGameData : public Engine::MonoBehaviour {
    ENGINE_TYPE(GlobalGameData, Engine::MonoBehaviour)
public:
    // The name of the game object I() makes.
    static constexpr const char* ObjectName = "GlobalGameData";

    GlobalGameData() = default;

    // The current instance; when there is none (or it was destroyed) a new
    // one, with every property null, on a new game object that survives
    // scene loads.
    static Engine::Ref<GlobalGameData> I();

    const std::shared_ptr<AvatarData>& avatarData() const noexcept { return avatarData_; }
    void avatarData(std::shared_ptr<AvatarData> value) noexcept { avatarData_ = std::move(value); }
    const std::shared_ptr<DialogueManager>& dialogueManager() const noexcept { return dialogueManager_; }
    void dialogueManager(std::shared_ptr<DialogueManager> value) noexcept { dialogueManager_ = std::move(value); }
    const std::shared_ptr<QuestManager>& questManager() const noexcept { return questManager_; }
    void questManager(std::shared_ptr<QuestManager> value) noexcept { questManager_ = std::move(value); }
    // The expedition chosen at the home base, under way until it is scored.
    const std::shared_ptr<ExpeditionData>& selectedExpedition() const noexcept { return selectedExpedition_; }
    void selectedExpedition(std::shared_ptr<ExpeditionData> value) noexcept { selectedExpedition_ = std::move(value); }

    // A developer's fresh game: a new avatar at renown level 6, a new dialogue
    // manager and a new quest manager, both still loading when this returns.
    // The selected expedition is kept.
    void NewGame();
    // As NewGame, but the avatar keeps every default of a new AvatarData. The
    // save loader calls it before it applies a save.
    void Reset();

protected:
    // Clears the instance, when this is it.
    void OnDestroy() override;

private:
    void StartManagers();

    std::shared_ptr<AvatarData> avatarData_;
    std::shared_ptr<DialogueManager> dialogueManager_;
    std::shared_ptr<QuestManager> questManager_;
    std::shared_ptr<ExpeditionData> selectedExpedition_;

    static inline Engine::Ref<GlobalGameData> instance_;
};

} // namespace DM
