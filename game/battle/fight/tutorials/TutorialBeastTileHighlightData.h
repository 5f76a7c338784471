#pragma once
// TutorialBeastTileHighlightData: sits on the tutorial beast's prefab and
// names the body parts whose tiles step aside while the first tutorial
// highlights the beast. On Start it collects the active tiles under those
// parts, barrier tiles excepted (they stay visible); HideTiles and ShowTiles
// hide and show the collected tiles in order.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Tile;

class TutorialBeastTileHighlightData : public Engine::MonoBehaviour {
    ENGINE_TYPE(TutorialBeastTileHighlightData, Engine::MonoBehaviour)
public:
    TutorialBeastTileHighlightData() = default;

    // Serialized.
    std::vector<Engine::Ref<Engine::GameObject>> bodyPartsToHide;
    // Filled by Start; tiles destroyed since are passed over.
    std::vector<Engine::Ref<Tile>> tiles;

    void ShowTiles();
    void HideTiles();

protected:
    // NullReferenceException for an empty entry in bodyPartsToHide.
    void Start() override;
};

} // namespace DM
