#pragma once
// SelectedSparkView: the spark type picked in the recycling menu, with the
// number of sparks of it the avatar holds.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Image.h"
#include "game/data/SparkData.h"

namespace DM {

class SelectedSparkView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SelectedSparkView, Engine::MonoBehaviour)
public:
    SelectedSparkView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> countTextParent;
    Engine::Ref<Engine::TMP_Text> countText;

    // Without a spark type the icon and the count hide (the count keeps its
    // last text underneath).
    void Refresh(const Engine::Ref<SparkData>& spark, int32_t count);
};

} // namespace DM
