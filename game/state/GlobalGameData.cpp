#include "game/state/GlobalGameData.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace DM {

ENGINE_DEFINE_TYPE(GlobalGameData, "DM") {}

Engine::Ref<GlobalGameData> GlobalGameData::I() {
    if (!instance_) {
        Engine::Ref<Engine::GameObject> go = Engine::GameObject::New(ObjectName);
        instance_ = go->AddComponent<GlobalGameData>();
        Engine::Object::DontDestroyOnLoad(Engine::Ref<Engine::Object>(go));
    }
    return instance_;
}

void GlobalGameData::NewGame() {
    avatarData_ = std::make_shared<AvatarData>();
    avatarData_->renownLevel = 6;
    StartManagers();
}

void GlobalGameData::Reset() {
    avatarData_ = std::make_shared<AvatarData>();
    StartManagers();
}

void GlobalGameData::StartManagers() {
    dialogueManager_ = std::make_shared<DialogueManager>();
    dialogueManager_->Initialize();
    questManager_ = std::make_shared<QuestManager>();
    // Not awaited: the quest manager keeps the task, and FindNewQuests fails
    // with its failure.
    Engine::Discard(questManager_->Init());
}

void GlobalGameData::OnDestroy() {
    // A duplicate's end must not forget the live instance.
    if (instance_.unchecked() == this) instance_.reset();
}

} // namespace DM
