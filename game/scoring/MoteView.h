#pragma once
// MoteView: the counter of one spark type: the sparks held, a fill showing the
// motes towards the next spark, and the motes collected in the fight, counted
// in one step each (a rising ping, a raise of onMoteCountIncrease, a fill to
// the new share).
#include <cstdint>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/ResourceView.h"
#include "game/scoring/CanvasGroupFader.h"
#include "game/scoring/MoteData.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class MoteView : public Engine::MonoBehaviour {
    ENGINE_TYPE(MoteView, Engine::MonoBehaviour)
public:
    MoteView() = default;

    Engine::Action<std::shared_ptr<MoteData>> onMoteCountIncrease;

    // Serialized, in this order.
    Engine::Ref<CanvasGroupFader> fader;
    float delayBetweenMoteCount = 0.05f;
    Engine::Ref<ResourceView> sparkCount;
    Engine::Ref<Engine::Image> moteCountFill;
    Engine::Ref<Kelmo::PrefabPool> pingsPool;
    Engine::Ref<Engine::Image> icon;

    // The record shown, and the motes still to count.
    std::shared_ptr<MoteData> data;
    int32_t remainingMotes = 0;

    // Binds the spark count, sets the icon and the fill, and takes the
    // collected motes as the count to come. NullReferenceException for no record.
    void SetData(std::shared_ptr<MoteData> record);
    // Fades in, then counts the remaining motes one step at a time; each
    // step's fill is awaited bound to the token.
    Engine::Task<> Show(Engine::CancellationToken token);
    // Skips the fade, completes the fill, and raises onMoteCountIncrease once
    // per remaining mote (the count and the fill stay as they are).
    void Skip();
};

} // namespace DM
