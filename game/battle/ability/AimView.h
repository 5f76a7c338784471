#pragma once
// AimView: the preview of an aimed shot: one pooled line from a step ahead of
// the projectile to the predicted contact (or the end of the range), a marker
// at the contact pointing where the shot will leave it, a start marker for an
// aim that goes nowhere, and inert copies of the shot's area where the shot
// will flash it. Its object also carries an AreaOfEffect (the prefab's
// requirement).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class AimData;
class AreaOfEffect;

class AimView : public Engine::MonoBehaviour {
    ENGINE_TYPE(AimView, MonoBehaviour)
public:
    using PreviewList = Engine::List<Engine::Ref<AreaOfEffect>>;

    AimView() = default;

    // The leg after the contact; kept disabled.
    Engine::Ref<Engine::Renderer> remainderLine;
    // At the contact, its up axis along the leaving direction.
    Engine::Ref<Engine::GameObject> bounceMarker;
    // At the start; shown only for an aim without movement.
    Engine::Ref<Engine::GameObject> startMarker;
    // For abilities whose projectiles fly.
    Engine::Ref<Engine::Material> projectileLineMaterial;
    // For abilities that move the avatar itself.
    Engine::Ref<Engine::Material> playerLineMaterial;
    // Pooled AimLine segments.
    Engine::Ref<Kelmo::PrefabPool> linePool;
    // The area previews of the current aim, or none.
    std::shared_ptr<PreviewList> aoePreviews;

    // Draws the aim. Needs the aim's ability (for its colour and movement type).
    void ShowAim(std::shared_ptr<AimData> aimData);
    // Lines, bounce marker and area previews go.
    void HideAim();
    // Destroys every preview and forgets the list.
    void ClearAoe();
    // An inert copy of the area at the point, its up axis along the direction,
    // its local scale multiplied by the scale.
    void CreateAoePreview(Engine::Ref<AreaOfEffect> prefab, Engine::Vector2 at, Engine::Vector2 direction, float scale);

protected:
    void OnDisable() override;
};

} // namespace DM
