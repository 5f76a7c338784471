#pragma once
// Arrow: the spent-arrow remover on an arrow shot. When its projectile ends
// its flight the arrow's game object is destroyed one frame later.
#include <memory>

#include "engine/async/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

class Arrow : public Engine::MonoBehaviour {
    ENGINE_TYPE(Arrow, MonoBehaviour)
public:
    Arrow() = default;

    // The Projectile on the same object, found on awake.
    Engine::Ref<Projectile> projectile() const { return projectile_; }

    // The plain handler of the projectile's end of move.
    void OnEndMove(Engine::Ref<Projectile> shot, std::shared_ptr<MovePath> path);

protected:
    void Awake() override;

private:
    Engine::Coroutine DestroyNextFrame();

    Engine::Ref<Projectile> projectile_;
};

} // namespace DM
