/*
 * Plays a companion's conversation on an overlay loaded for it, and keeps the canvas group and
 * talk button in step with the avatar's data and the talk script. Enabling, setting a script and
 * finishing a conversation each lead to EvaluateVisibility; a change in the avatar's data alone
 * does not. A click runs Talk, a coroutine that loads, plays and cleans up in that order.
 */
#include "game/homebase/HomebaseCharacter.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/dialogue/DialogueOverlayController.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomebaseCharacter, "DM") {
    type.Field("canvasGroup", &HomebaseCharacter::canvasGroup);
    type.Field("talkButton", &HomebaseCharacter::talkButton);
    type.Field("dialogueOverlay", &HomebaseCharacter::dialogueOverlay);
    type.Field("companionData", &HomebaseCharacter::companionData);
}

void HomebaseCharacter::OnEnable() {
    talkButton->onClicked += {this, &HomebaseCharacter::OnTalkConfirm};
    EvaluateVisibility();
}

void HomebaseCharacter::OnDisable() {
    if (talkButton) talkButton->onClicked -= {this, &HomebaseCharacter::OnTalkConfirm};
}

void HomebaseCharacter::SetTalkScript(std::shared_ptr<DialogueScriptMetadata> script) {
    talkScript_ = std::move(script);
    EvaluateVisibility();
}

void HomebaseCharacter::EvaluateVisibility() {
    bool visible = false;
    if (std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData()) {
        // An entry wins even when it says hidden for an unlocked companion.
        if (!avatar->companionVisibility.TryGetValue(companionData, visible))
            visible = avatar->unlockedCompanions.Contains(companionData);
    }
    canvasGroup->alpha(visible ? 1.0f : 0.0f);
    talkButton->interactable(visible);
    // Follows the script alone, so a hidden character with a script has an active button that is
    // not interactable.
    talkButton->gameObject()->SetActive(talkScript_ != nullptr);
}

void HomebaseCharacter::OnTalkConfirm() { FireAndForget(Talk()); }

Task<> HomebaseCharacter::Talk() {
    if (!talkScript_ || isTalking_) co_return;
    // Set before the first await, so a second click during the load stops at the check above.
    isTalking_ = true;
    Ref<GameObject> overlay;
    std::exception_ptr failure;
    try {
        Task<Ref<GameObject>> load =
            AssetManager::I()->Load<GameObject>(dialogueOverlay, AssetGroup::Dialogue, String(OverlayLoadLabel));
        Ref<GameObject> prefab = co_await load;
        if (!prefab)
            throw NullReferenceException("The conversation overlay '" + dialogueOverlay.RuntimeKey() + "' did not load.");
        overlay = Object::Instantiate(prefab);
        Ref<DialogueOverlayController> controller = overlay->GetComponent<DialogueOverlayController>();
        if (!controller)
            throw NullReferenceException("The conversation overlay '" + dialogueOverlay.RuntimeKey() +
                                         "' has no DialogueOverlayController.");
        Task<> conversation = controller->PlayConversation(talkScript_->dialogueData);
        co_await conversation;
    } catch (...) {
        // Held back so that the cleanup below runs on both paths.
        failure = std::current_exception();
    }
    // The instance is destroyed before the assets behind it are unloaded.
    if (overlay) Object::Destroy(Ref<Object>(overlay));
    AssetManager::I()->Unload(AssetGroup::Dialogue);
    isTalking_ = false;
    // Only a conversation that played to its end gets past here and uses up the script.
    if (failure) std::rethrow_exception(failure);
    talkScript_ = nullptr;
    EvaluateVisibility();
}

} // namespace DM
