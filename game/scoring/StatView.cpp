/*
 * Binds one statistic to a list line and fills its three texts, while the fade-in and its skip are
 * passed on to the fader.
 */
#include "game/scoring/StatView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatView, "DM") {
    type.Field("fader", &StatView::fader);
    type.Field("nameText", &StatView::nameText);
    type.Field("amountText", &StatView::amountText);
    type.Field("renownText", &StatView::renownText);
}

void StatView::SetData(std::shared_ptr<StatData> stat) {
    if (!stat) throw Engine::NullReferenceException("A statistic line was given no statistic.");
    // The move empties stat, so the lines below must read statData_.
    statData_ = std::move(stat);
    nameText->localizedString(statData_->name());
    amountText->SetArguments(statData_->value);
    // The renown share in whole percent, in single precision.
    const float percent = statData_->CalculatePercentage() * 100.0f;
    // Rounded down, not to the nearest: a share of 0.456 becomes 45.6 and shows as 45.
    renownText->SetArguments(Engine::Mathf::FloorToInt(percent));
}

Engine::Task<> StatView::Show(Engine::CancellationToken token) {
    Engine::Task<> shown = fader->Show(token);
    co_await shown;
}

void StatView::Skip() { fader->Skip(); }

} // namespace DM
