#include "game/battle/fight/AvatarSpawnPoints.h"

namespace DM {

ENGINE_DEFINE_TYPE(AvatarSpawnPoints, "DM") {
    type.Field("startPoint", &AvatarSpawnPoints::startPoint);
    type.Field("ambushPoint", &AvatarSpawnPoints::ambushPoint);
    // The member's earlier name: documents saved with it still load.
    type.Field("point", &AvatarSpawnPoints::ambushPoint);
}

} // namespace DM
