#pragma once
// ResourceViewAnimator: feeds the amount of the resource shown by the
// ResourceView on its object into an animator's integer parameter, and fires
// a trigger whenever the amount rises. Follows the view when it is handed
// another resource.
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/ResourceView.h"

namespace DM {

class ResourceViewAnimator : public Engine::MonoBehaviour {
    ENGINE_TYPE(ResourceViewAnimator, Engine::MonoBehaviour)
public:
    ResourceViewAnimator() = default;

    // The animator's integer parameter that holds the amount, and its trigger for a rise.
    static constexpr const char* amountParameter = "Amount";
    static constexpr const char* gainTrigger = "Gain";

    Engine::Ref<ResourceView> resourceView;
    // The resource listened to, or none.
    std::shared_ptr<Resource> resource;
    Engine::Ref<Engine::Animator> animator;

    void OnResourceChange();
    void OnChangeAmount(std::shared_ptr<ResourceChangeRecord> record);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartListening();
    void StopListening();
};

} // namespace DM
