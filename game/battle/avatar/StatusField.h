#pragma once
// StatusField: a circular hazard a beast attack leaves on the arena. Made as
// a preview when the attack is shown (Init), live when it fires (Activate);
// whenever the player is about to choose an action, a live field that holds
// the avatar's position applies its effects once, in hierarchy order, and
// destroys itself. It is in the fight's list from Awake to OnDestroy,
// previews included.
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace DM {

class Avatar;
class StatusFieldEffect;

class StatusField : public Engine::MonoBehaviour {
    ENGINE_TYPE(StatusField, MonoBehaviour)
public:
    StatusField() = default;

    // Serialized.
    Engine::Ref<Engine::Sprite> icon;
    Engine::Color color = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    Engine::String nameString = Engine::String(std::string());
    Engine::String description = Engine::String(std::string());
    // Shown only while the field is live; may be none.
    Engine::Ref<Engine::GameObject> visualsParent;
    Engine::Ref<Engine::CircleCollider2D> areaCollider;
    // The area's visual, scaled to the diameter; hidden while previewed.
    Engine::Ref<Engine::Transform> areaTransform;
    Engine::Ref<Engine::SpriteRenderer> iconRenderer;

    // A previewed field shows where the attack will land and is not live yet.
    // (A plain member: the fight's count and the beast attack read it.)
    bool isPreview = false;
    // Filled at Awake, in hierarchy order.
    std::vector<Engine::Ref<StatusFieldEffect>> effects;

    // The area's radius; the field becomes a preview.
    void Init(float radius);
    // Live from now on.
    void Activate();
    // Handler of the weapon controller's before-choice event.
    Engine::Task<> OnBeginChoosingAction();
    // When live and holding the avatar's position: every effect awaited in
    // order, then the field's object destroyed.
    Engine::Task<> TryApply(Engine::Ref<Avatar> avatar);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown);
};

} // namespace DM
