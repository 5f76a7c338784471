#pragma once
// BeastAttack: one attack of a beast, keyed by its object's name. Declared
// ahead with what the beast's turns and conditions use; the attacks complete
// it (the area, its carriers, the damage).
#include <optional>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"

namespace DM {

class BeastAttack : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastAttack, MonoBehaviour)
public:
    BeastAttack() = default;

    // Designer-set: the beast tiles that carry the attack.
    Engine::List<Engine::Ref<TileData>> attackingTiles;
    // The entities of attackingTiles in list order, built on first use.
    const Engine::List<Engine::Ref<Entity>>& attackingEntities();

    // Scales the damage the attack deals (Weak halves it).
    float damageModifier() const { return damageModifier_; }
    void damageModifier(float value) { damageModifier_ = value; }

    // Whether the attack may fire; one without carriers always may.
    virtual bool canAttack() const { return true; }
    // Shows or hides the attack's area on the arena floor.
    virtual void Show() { isShown_ = true; }
    virtual void Hide() { isShown_ = false; }
    bool isShown() const { return isShown_; }
    // Strikes what stands in the area.
    virtual Engine::Task<> TriggerAttack() { return Engine::CompletedTask(); }

private:
    std::optional<Engine::List<Engine::Ref<Entity>>> attackingEntities_;
    float damageModifier_ = 1.0f;
    bool isShown_ = false;
};

} // namespace DM
