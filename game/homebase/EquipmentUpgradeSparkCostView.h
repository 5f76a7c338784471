#pragma once
// EquipmentUpgradeSparkCostView: one spark cost of an upgrade: the spark
// type's icon and the amount, drawn at half opacity while the avatar holds
// fewer sparks of the type than that.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/SparkData.h"

namespace DM {

class EquipmentUpgradeSparkCostView : public Engine::MonoBehaviour {
    ENGINE_TYPE(EquipmentUpgradeSparkCostView, Engine::MonoBehaviour)
public:
    static constexpr float AffordableAlpha = 1.0f;
    static constexpr float ShortAlpha = 0.5f;

    EquipmentUpgradeSparkCostView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::TMP_Text> countLabel;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // A spark type that did not load shows no icon and counts as none held.
    void Refresh(const Engine::Ref<SparkData>& spark, int32_t count);
};

} // namespace DM
