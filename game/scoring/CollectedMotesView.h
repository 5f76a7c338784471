#pragma once
// CollectedMotesView: the motes panel: one MoteView per spark type collected
// in the fight, shown one after another; their counting steps are forwarded
// through onMoteCountIncrease.
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/scoring/CanvasGroupFader.h"
#include "game/scoring/IAnimatedView.h"
#include "game/scoring/MoteData.h"
#include "game/scoring/MoteView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class CollectedMotesView : public Engine::MonoBehaviour, public IAnimatedView {
    ENGINE_TYPE(CollectedMotesView, Engine::MonoBehaviour)
public:
    CollectedMotesView() = default;

    Engine::Action<std::shared_ptr<MoteData>> onMoteCountIncrease;

    // Serialized, in this order.
    Engine::Ref<Kelmo::PrefabPool> moteViewPool;
    Engine::Ref<CanvasGroupFader> fader;

    // The spawned counters, in data order.
    Engine::List<Engine::Ref<MoteView>> moteViews;

    // One counter per record, in order, spawned from the pool; the panel
    // forwards each counter's steps.
    void SetData(const std::vector<std::shared_ptr<MoteData>>& motes);
    // Fades the panel in, then shows each counter in order.
    Engine::Task<> Show(Engine::CancellationToken token) override;
    // Skips the panel's fade and every counter.
    void Skip() override;

    // Raises onMoteCountIncrease with the counter's record.
    void OnMoteCountIncrease(std::shared_ptr<MoteData> record);
};

} // namespace DM
