/*
 * Gathers tiles once and then switches them as a group. Start fills the list from the body parts,
 * and ShowTiles and HideTiles walk whatever it holds, so calls made before Start find nothing
 * collected.
 */
#include "game/battle/fight/tutorials/TutorialBeastTileHighlightData.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileType.h"

namespace DM {

ENGINE_DEFINE_TYPE(TutorialBeastTileHighlightData, "DM") {
    type.Field("bodyPartsToHide", &TutorialBeastTileHighlightData::bodyPartsToHide);
}

void TutorialBeastTileHighlightData::Start() {
    for (std::size_t i = 0; i < bodyPartsToHide.size(); ++i) {
        const Engine::Ref<Engine::GameObject>& part = bodyPartsToHide[i];
        if (!part)
            throw Engine::NullReferenceException(Engine::Format(
                "{0}: body part {1} to hide is missing.", name(), static_cast<int32_t>(i)));
        // Inactive tiles are left out for good, as the search runs once. A tile under two listed
        // parts is added twice.
        for (const Engine::Ref<Tile>& tile : part->GetComponentsInChildren<Tile>(false)) {
            const Engine::Ref<TileData> data = tile->data();
            // A tile without data is kept, since it is not known to be a barrier.
            if (data && data->type == TileType::Barrier) continue;
            tiles.push_back(tile);
        }
    }
}

void TutorialBeastTileHighlightData::ShowTiles() {
    for (const Engine::Ref<Tile>& tile : tiles)
        if (tile) tile->Show();
}

void TutorialBeastTileHighlightData::HideTiles() {
    for (const Engine::Ref<Tile>& tile : tiles)
        if (tile) tile->Hide();
}

} // namespace DM
