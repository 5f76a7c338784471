#pragma once
// AreaOfEffect: a game object with a 2D collider that finds the entities
// standing in it. Each overlap pass brings `entities` up to date and raises
// one event with those that left and one with those that entered. An area is
// flashed once and destroyed (FlashAndDie), carried and re-tested every frame
// (isConstant), or shown as an inert preview (ShowAsPreview).
//
// overlapMask is handed to the query's contact filter with layer filtering
// off, so it restricts nothing: every non-trigger collider counts. Passes
// are asynchronous: each updates `entities` at once and then awaits its
// handlers, so passes started on later frames can run while one waits.
#include <array>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/LayerMask.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/fight/Entity.h"
#include "game/core/AsyncCallback.h"

namespace DM {

class ImpactRecord;

class AreaOfEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(AreaOfEffect, MonoBehaviour)
public:
    using EntityList = Engine::List<Engine::Ref<Entity>>;
    using OverlapEvent = AsyncCallback<std::shared_ptr<EntityList>>;

    // The query sees this many colliders; those beyond are not seen.
    static constexpr int kOverlapBufferSize = 32;

    AreaOfEffect();

    // The entities that came into the area in one pass.
    std::shared_ptr<OverlapEvent> onOverlapEnter;
    // The entities that left the area in a pass, or all of them when it is disabled.
    std::shared_ptr<OverlapEvent> onOverlapExit;
    // Kept for the designers; it does not restrict the query.
    Engine::LayerMask overlapMask;
    // Seconds between the pass of FlashAndDie and the destruction.
    float flashTime = 0.1f;
    // The impact the area stands for, or none.
    std::shared_ptr<ImpactRecord> impact;
    // The shape of the area.
    Engine::Ref<Engine::Collider2D> overlapCollider;
    // After one completed pass the area stops overlapping.
    bool overlapOnce = true;
    // No further passes.
    bool overlapStopped = false;

    // Re-checks the overlap every frame.
    bool isConstant() const { return isConstant_; }
    void isConstant(bool value) { isConstant_ = value; }
    // The entities inside, in the order they entered; created empty on awake.
    const std::shared_ptr<EntityList>& entities() const { return entities_; }

    // One overlap pass.
    Engine::Task<> UpdateOverlap();
    // One pass (whatever isConstant and overlapStopped say), a wait of
    // flashTime seconds of scaled time, then the object is destroyed.
    Engine::Task<> FlashAndDie();
    // Stops overlapping for good and activates the object.
    void ShowAsPreview();
    // Disables every renderer of the object and its active children; the area
    // keeps working.
    void HideVisuals();

    // The editor's reset: the object goes on the area-of-effect layer.
    void Reset();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Task<> ExitAll();

    bool isConstant_ = false;
    std::shared_ptr<EntityList> entities_;
};

} // namespace DM
