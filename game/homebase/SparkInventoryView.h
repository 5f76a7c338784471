#pragma once
// SparkInventoryView: one entry of the spark list of the crafting and
// recycling menus: the spark type's icon, the whole sparks held and either
// the type's name or the motes gathered towards the next spark with a fill.
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Image.h"
#include "game/data/AvatarSparkData.h"
#include "game/data/SparkData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class SparkInventoryView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SparkInventoryView, Engine::MonoBehaviour)
public:
    SparkInventoryView() = default;

    // Raised with the shown spark type when the entry is confirmed.
    Engine::Action<Engine::Ref<SparkData>> onClicked;
    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> countFill;
    Engine::Ref<Engine::TMP_Text> countText;
    Engine::Ref<Kelmo::LocalizedText> text;
    // Two arguments: motes held, motes per spark.
    Engine::String moteCountString;
    Engine::Ref<Kelmo::ToggleButton> button;

    const Engine::Ref<SparkData>& spark() const noexcept { return spark_; }

    // Without a spark type the icon hides, the entry cannot be confirmed and
    // the texts keep what they showed.
    void Refresh(const Engine::Ref<SparkData>& spark, const SparkAmounts& amounts, bool showMotes);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClicked();

    Engine::Ref<SparkData> spark_;
};

} // namespace DM
