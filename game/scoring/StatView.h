#pragma once
// StatView: one line of a statistics list: the statistic's name, its counted
// amount and its renown share in whole percent.
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/StatData.h"
#include "game/scoring/CanvasGroupFader.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class StatView : public Engine::MonoBehaviour {
    ENGINE_TYPE(StatView, Engine::MonoBehaviour)
public:
    StatView() = default;

    // Serialized, in this order.
    Engine::Ref<CanvasGroupFader> fader;
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Kelmo::LocalizedText> amountText;
    Engine::Ref<Kelmo::LocalizedText> renownText;

    // The statistic shown.
    const std::shared_ptr<StatData>& statData() const noexcept { return statData_; }
    void statData(std::shared_ptr<StatData> value) noexcept { statData_ = std::move(value); }

    // Stores the statistic and fills the three texts. NullReferenceException
    // for no statistic.
    void SetData(std::shared_ptr<StatData> stat);
    Engine::Task<> Show(Engine::CancellationToken token);
    void Skip();

private:
    std::shared_ptr<StatData> statData_;
};

} // namespace DM
