#pragma once
// HomebaseRoomsMusicController: the room mix of the home-base music. On every
// move between rooms it starts the home-base track (once) and sets each
// room's music parameter: the entered room's to its level in the avatar's
// data (at least 1), every other room's to 0. Destroyed, it stops the track.
#include <cstdint>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/core/SoundController.h"
#include "game/data/HomeBaseRoom.h"
#include "game/homebase/HomeBaseRoomsController.h"

namespace DM {

// One room's parameter of the home-base music.
class RoomMusicParameter {
    ENGINE_TYPE(RoomMusicParameter, void)
public:
    RoomMusicParameter() = default;
    RoomMusicParameter(MusicParameter param_, HomeBaseRoom room_) : param(param_), room(room_) {}

    MusicParameter param = MusicParameter::None;
    HomeBaseRoom room = HomeBaseRoom::None;
};

class HomebaseRoomsMusicController : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomebaseRoomsMusicController, Engine::MonoBehaviour)
public:
    HomebaseRoomsMusicController() = default;

    // Serialized.
    Engine::Ref<HomeBaseRoomsController> roomsController;
    std::vector<RoomMusicParameter> parameters{
        {MusicParameter::Cellar, HomeBaseRoom::Cellar},
        {MusicParameter::Workshop, HomeBaseRoom::Workshop},
        {MusicParameter::Hearth, HomeBaseRoom::Hearth},
        {MusicParameter::Kitchen, HomeBaseRoom::Kitchen},
    };

    // Nothing without avatar data. A room of `parameters` without a level in
    // the avatar's data is a KeyNotFoundException.
    void OnNavigateToRoom(int32_t room);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
