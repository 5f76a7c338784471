#pragma once
// RecycleButtonView: one of the recycling menu's two exchange buttons:
// create one spark of the picked type for its dust price, or destroy one for
// its dust value. The button is usable only when the exchange is affordable;
// the menu's handlers rely on that and check nothing again.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "game/data/SparkData.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class RecycleButtonView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RecycleButtonView, Engine::MonoBehaviour)
public:
    enum class ButtonType : int32_t { Create = 0, Destroy = 1 };

    // The value text: the dust the exchange costs or gives; no spark picked.
    static constexpr const char* ValueFormat = "{0} dust";
    static constexpr const char* NoSparkText = "-";

    RecycleButtonView() = default;

    // Raised when the button is confirmed.
    Engine::Action<> onClicked;
    // Serialized.
    ButtonType type = ButtonType::Create;
    Engine::Ref<Kelmo::ToggleButton> button;
    Engine::Ref<Engine::TMP_Text> valueText;

    // Create: usable with a spark picked and dust >= its price. Destroy:
    // usable with a spark picked and at least one held. Any other type is a
    // NotImplementedException.
    void Refresh(const Engine::Ref<SparkData>& spark, int32_t sparkCount, int32_t dust);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();
};

} // namespace DM
