/*
 * Replays the motes collected for one spark type as single steps. SetData stores the record and
 * the number still to count, and Show works that number down, raising onMoteCountIncrease before
 * each fill. The subscriber changes the record's counters during the raise, so the view only reads
 * the resulting share. Skip raises the event for what is left without waiting.
 */
#include "game/scoring/MoteView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/tween/Shortcuts.h"
#include "game/scoring/PingView.h"

namespace DM {

ENGINE_DEFINE_TYPE(MoteView, "DM") {
    type.Field("fader", &MoteView::fader);
    type.Field("delayBetweenMoteCount", &MoteView::delayBetweenMoteCount);
    type.Field("sparkCount", &MoteView::sparkCount);
    type.Field("moteCountFill", &MoteView::moteCountFill);
    type.Field("pingsPool", &MoteView::pingsPool);
    type.Field("icon", &MoteView::icon);
}

namespace {

const Resource& MotesOf(const MoteData& record) {
    if (!record.motes) throw Engine::NullReferenceException("A mote record has no mote counter.");
    return *record.motes;
}

} // namespace

void MoteView::SetData(std::shared_ptr<MoteData> record) {
    if (!record) throw Engine::NullReferenceException("A mote counter was given no record.");
    data = std::move(record);
    sparkCount->SetResource(data->sparks);
    icon->sprite(data->icon);
    moteCountFill->fillAmount(MotesOf(*data).percent());
    remainingMotes = data->collected;
}

Engine::Task<> MoteView::Show(Engine::CancellationToken token) {
    Engine::Task<> fade = fader->Show(token);
    co_await fade;
    while (remainingMotes > 0) {
        Engine::Ref<PingView> ping = pingsPool->Spawn<PingView>();
        if (ping) ping->Animate();
        // Lowered before the raise, so Skip counts only motes not yet raised: with 5 collected and
        // a skip during the third fill, 2 remain and the event has still been raised 5 times in
        // all.
        --remainingMotes;
        onMoteCountIncrease.Invoke(data);
        // The handler has counted the mote: a completed spark already reads 0.
        const float share = MotesOf(*data).percent();
        Engine::Task<> fill =
            Engine::DOFillAmount(moteCountFill, share, delayBetweenMoteCount)->AsyncWaitForCompletion(token);
        co_await fill;
        if (MotesOf(*data).isAtMax()) moteCountFill->fillAmount(0.0f);
    }
}

void MoteView::Skip() {
    fader->Skip();
    Engine::DOKill(moteCountFill, true);
    for (int32_t i = 0; i < remainingMotes; ++i) onMoteCountIncrease.Invoke(data);
}

} // namespace DM
