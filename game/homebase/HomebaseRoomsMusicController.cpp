/*
 * Mixes the home-base music by room. It subscribes in Awake rather than on enable, so the mix
 * follows navigation until OnDestroy removes the handler.
 */
#include "game/homebase/HomebaseRoomsMusicController.h"

#include <algorithm>

#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(RoomMusicParameter, "DM") {
    type.Field("param", &RoomMusicParameter::param);
    type.Field("room", &RoomMusicParameter::room);
}

ENGINE_DEFINE_TYPE(HomebaseRoomsMusicController, "DM") {
    type.Field("roomsController", &HomebaseRoomsMusicController::roomsController);
    type.Field("parameters", &HomebaseRoomsMusicController::parameters);
}

void HomebaseRoomsMusicController::Awake() {
    roomsController->onNavigateToRoom += {this, &HomebaseRoomsMusicController::OnNavigateToRoom};
}

void HomebaseRoomsMusicController::OnDestroy() {
    // The rooms controller may be gone already; the track is stopped either way.
    if (roomsController) roomsController->onNavigateToRoom -= {this, &HomebaseRoomsMusicController::OnNavigateToRoom};
    // The sound controller lives for the whole run.
    SoundController::I().StopMusic(MusicTrack::HomeBase);
}

void HomebaseRoomsMusicController::OnNavigateToRoom(int32_t room) {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) return;
    SoundController& sound = SoundController::I();
    sound.PlayMusic(MusicTrack::HomeBase);
    for (const RoomMusicParameter& pair : parameters) {
        // The level is read for every listed room, including those about to be set to 0.
        const int32_t level = std::max(1, avatar->roomLevels.Get(pair.room));
        // Entering room 2 at level 3 sets its parameter to 3 and the others to 0; a stored level
        // of 0 would give 1.
        const float value = static_cast<int32_t>(pair.room) == room ? static_cast<float>(level) : 0.0f;
        sound.SetMusicParameter(MusicTrack::HomeBase, pair.param, value);
    }
}

} // namespace DM
