#include "game/homebase/ClueView.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ClueView, "DM") { type.Field("image", &ClueView::image); }

Task<> ClueView::SetClue(std::shared_ptr<ExpeditionData> expedition, int32_t index) {
    if (!expedition) throw NullReferenceException("A clue view needs an expedition.");
    if (index >= expedition->cluesFound) {
        image->enabled(false);
        co_return;
    }
    const std::shared_ptr<ClueData> clues = expedition->quest ? expedition->quest->clues : nullptr;
    // Clues found on a quest without icons (or on no quest) have nothing to show.
    if (!clues || clues->icons.empty() || index < 0) {
        image->enabled(false);
        co_return;
    }
    const int32_t last = static_cast<int32_t>(clues->icons.size()) - 1;
    const Ref<Sprite>& icon = clues->icons[static_cast<std::size_t>(std::min(index, last))];
    // The quest data holds its clue icons loaded, so there is nothing to wait for.
    image->enabled(true);
    image->sprite(icon);
    co_return;
}

} // namespace DM
