/*
 * Ranks candidate neighbours by their offset across, then by their distance along.
 */
#include "game/battle/fight/DirData.h"

#include "engine/core/Mathf.h"

namespace DM {

void DirData::Clear() {
    index = -1;
    along = std::numeric_limits<float>::max();
    across = std::numeric_limits<float>::max();
}

bool DirData::IsCloser(float along, float across) const {
    // Against a stored across 1 and along 5, across 0.5 with along 9 wins, and so does across 1
    // with along 4.
    if (across < this->across) return true;
    if (Engine::Mathf::Approximately(across, this->across)) return along < this->along;
    return false;
}

} // namespace DM
