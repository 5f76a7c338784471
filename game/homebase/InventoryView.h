#pragma once
// InventoryView: the spark list of the crafting and recycling menus: one
// entry per spark type the avatar's store holds, in the store's order,
// rebuilt from the pool on every refresh. A toggle switches the entries
// between the type's name and its motes towards the next spark.
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "game/data/SparkData.h"
#include "game/homebase/SparkInventoryView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class InventoryView : public Engine::MonoBehaviour {
    ENGINE_TYPE(InventoryView, Engine::MonoBehaviour)
public:
    InventoryView() = default;

    // Raised with the entry's spark type when an entry is confirmed.
    Engine::Action<Engine::Ref<SparkData>> onSparkClicked;
    // Serialized.
    Engine::Ref<Kelmo::PrefabPool> sparkPool;
    Engine::Ref<Engine::Toggle> viewMotesToggle;

    // The toggle's value: entries show motes instead of names.
    bool showMotes = false;

    const std::vector<Engine::Ref<SparkInventoryView>>& sparkViews() const noexcept { return sparkViews_; }

    void OnViewMotesChanged(bool value);
    // Raises onSparkClicked, then refreshes (the handler may have changed the counts).
    void OnSparkClicked(Engine::Ref<SparkData> spark);
    // Lets go of every entry and spawns one per spark type of the avatar's store.
    void Refresh();

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<SparkInventoryView>> sparkViews_;
};

} // namespace DM
