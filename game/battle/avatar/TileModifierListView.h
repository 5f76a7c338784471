#pragma once
// TileModifierListView: the HUD list of the modifier kinds present on the
// beast, one entry per kind: an entry appears with the first modifier of its
// kind anywhere on the beast and goes with the last.
#include <typeindex>

#include "engine/async/Task.h"
#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class TileModifier;
class TileModifierView;
namespace Battle {
class Beast;
}

class TileModifierListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TileModifierListView, MonoBehaviour)
public:
    TileModifierListView() = default;

    // Serialized: a pool of TileModifierView copies.
    Engine::Ref<Kelmo::PrefabPool> modifierPool;

    Engine::Dictionary<std::type_index, Engine::Ref<TileModifierView>> modifierViews;
    Engine::Ref<Battle::Beast> beast;

    void SetBeast(Engine::Ref<Battle::Beast> beast);

    void OnTileModifierAdded(Engine::Ref<TileModifier> modifier);
    void OnTileModifierRemoved(Engine::Ref<TileModifier> modifier);

protected:
    void OnDestroy() override;
};

} // namespace DM
