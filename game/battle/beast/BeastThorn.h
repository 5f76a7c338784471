#pragma once
// BeastThorn: a beast tile that spends its own life on a one-shot attack at
// the start of every beast resolve. While the thorn lives its attack is
// shown; at the resolve the tile dies, the thorn visuals fly to their target
// and the attack fires. A regrown thorn shows its attack again.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace DM {

namespace Battle {
class Beast;
}
class BeastAttack;
class DeathRecord;
class Entity;

class BeastThorn : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastThorn, MonoBehaviour)
public:
    // Designer texts: the visuals' root, the beast sound played on firing,
    // and the child names the editor picks visuals by.
    static constexpr const char* kRootName = "ThornRoot";
    static constexpr const char* kFireSound = "ThornFire";
    static constexpr const char* kVisualName = "Thorn";
    static constexpr const char* kAltVisualName = "Spike";

    BeastThorn() = default;

    // Serialized.
    Engine::Ref<BeastAttack> attack;
    Engine::List<Engine::Ref<Engine::GameObject>> thornVisuals;
    // Where the visuals fly, in the thorn's local space.
    Engine::Vector2 thornVisualTarget;
    float animationDuration = 0.15f;

    Engine::Vector2 thornTarget() const { return thornVisualTarget; }
    void thornTarget(Engine::Vector2 value) { thornVisualTarget = value; }

    // Set in Start.
    Engine::Ref<Entity> entity() const { return entity_; }
    Engine::Ref<Battle::Beast> beast() const { return beast_; }
    Engine::Ref<Engine::GameObject> thornRoot() const { return thornRoot_; }

    // Editor: without visuals, takes the direct children named as visuals.
    void OnValidate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> OnDie(std::shared_ptr<DeathRecord> record);
    Engine::Task<> OnResurrect();
    Engine::Task<> OnPostRegrowParts();
    Engine::Task<> OnBeastPreResolve();
    Engine::Task<> Fire();
    Engine::Vector2 TileCenter();

    Engine::Ref<Entity> entity_;
    Engine::Ref<Battle::Beast> beast_;
    Engine::Ref<Engine::GameObject> thornRoot_;
};

} // namespace DM
