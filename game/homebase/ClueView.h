#pragma once
// ClueView: one clue icon of a quest expedition's panel; empty while that
// clue has not been found.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/ExpeditionData.h"

namespace DM {

class ClueView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ClueView, Engine::MonoBehaviour)
public:
    ClueView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> image;

    // Clue `index` found: the icon of that clue, the last icon past the end of
    // the icon list; not found (or no icon to show): the image is disabled.
    // Started, not awaited, by the panel.
    Engine::Task<> SetClue(std::shared_ptr<ExpeditionData> expedition, int32_t index);
};

} // namespace DM
