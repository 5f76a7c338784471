#pragma once
// BiomeHeaderView: titles a group of the expedition list with its biome's name.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/BiomeData.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class BiomeHeaderView : public Engine::MonoBehaviour {
    ENGINE_TYPE(BiomeHeaderView, Engine::MonoBehaviour)
public:
    BiomeHeaderView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> text;

    // NullReferenceException for no biome.
    void SetBiome(const Engine::Ref<BiomeData>& biome);
};

} // namespace DM
