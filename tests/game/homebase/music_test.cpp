// The home-base music: track 0 started once, the entered room's parameter at
// its level (never below 1) and every other room's at 0, nothing without
// avatar data, and the track stopped with the controller.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Exceptions.h"
#include "game/core/SoundController.h"
#include "game/homebase/HomebaseRoomsMusicController.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;

// SoundController is reached through a static accessor and outlives each test, so its playing
// tracks and its log carry over. The fixture clears the track at the start, and tests compare log
// counts by difference.
class MusicTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        // A home-base track left by an earlier test would make Playing() true from the start and
        // hide whether this controller started one.
        SoundController::I().StopMusic(MusicTrack::HomeBase);
        rooms = MakeRooms();
        // Woken with its reference set, as the scene document makes it.
        auto go = Engine::GameObject::New("Music");
        go->SetActive(false);
        music = go->AddComponent<HomebaseRoomsMusicController>();
        music->roomsController = rooms.controller;
        go->SetActive(true);
    }

    // A track counts as playing while it has an entry in musicInstances, so stopping it must also
    // remove that entry.
    static bool Playing() { return SoundController::I().musicInstances.count(MusicTrack::HomeBase) > 0; }
    // The room parameters of the playing home-base track, by name.
    static std::map<std::string, float> Mix() {
        std::map<std::string, float> mix;
        // The lookup with at() throws when the track is not playing, so callers assert Playing()
        // first.
        const Engine::EventInstance& track = SoundController::I().musicInstances.at(MusicTrack::HomeBase);
        for (const char* name : {"Hearth", "Kitchen", "Workshop", "Cellar"}) {
            // No expected mix contains -1, so a parameter the track does not know, and therefore
            // leaves unwritten, shows up as a mismatch and cannot pass for a silent 0.
            float value = -1.0f;
            track.getParameterByName(name, value);
            mix[name] = value;
        }
        return mix;
    }
    // Counts the starts in the whole log, including those of earlier tests. Only the difference
    // between two calls says something about the current test.
    static int Starts() {
        int starts = 0;
        for (const auto& entry : SoundController::I().ReadLog())
            if (entry.text == "event:/Music/HomeBase") ++starts;
        return starts;
    }

    Rooms rooms;
    Ref<HomebaseRoomsMusicController> music;
};

// The comparison goes by position, so reordering the default pairs fails here even if each room
// still has its parameter.
TEST_F(MusicTest, TheDefaultPairsGiveEachRoomItsParameter) {
    ASSERT_EQ(music->parameters.size(), 4u);
    const std::pair<MusicParameter, HomeBaseRoom> expected[] = {{MusicParameter::Cellar, HomeBaseRoom::Cellar},
                                                                {MusicParameter::Workshop, HomeBaseRoom::Workshop},
                                                                {MusicParameter::Hearth, HomeBaseRoom::Hearth},
                                                                {MusicParameter::Kitchen, HomeBaseRoom::Kitchen}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(music->parameters[i].param, expected[i].first);
        EXPECT_EQ(music->parameters[i].room, expected[i].second);
    }
}

TEST_F(MusicTest, TheEnteredRoomPlaysAtItsLevelAndNeverBelowOneTheOthersAreSilent) {
    // Level 0 is the case that needs the lower bound: max(0, 1) gives 1 for the Hearth. The
    // Kitchen's 3 and the Workshop's 2 show that higher levels pass through unchanged.
    avatar->roomLevels[HomeBaseRoom::Hearth] = 0;
    avatar->roomLevels[HomeBaseRoom::Kitchen] = 3;
    avatar->roomLevels[HomeBaseRoom::Workshop] = 2;
    avatar->roomLevels[HomeBaseRoom::Cellar] = 1;
    const int startsBefore = Starts();

    struct Case {
        int room;
        std::map<std::string, float> mix;
    } cases[] = {
        {1, {{"Hearth", 1.0f}, {"Kitchen", 0.0f}, {"Workshop", 0.0f}, {"Cellar", 0.0f}}},
        {2, {{"Hearth", 0.0f}, {"Kitchen", 3.0f}, {"Workshop", 0.0f}, {"Cellar", 0.0f}}},
        {3, {{"Hearth", 0.0f}, {"Kitchen", 0.0f}, {"Workshop", 2.0f}, {"Cellar", 0.0f}}},
        {4, {{"Hearth", 0.0f}, {"Kitchen", 0.0f}, {"Workshop", 0.0f}, {"Cellar", 1.0f}}},
    };
    // The rooms are entered one after another on the same track, so each step also proves that the
    // previous room went back to 0. Entering room 3 after room 2 must take Kitchen from 3 to 0
    // while Workshop rises to 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        rooms.controller->NavigateToLocation(c.room);
        ASSERT_TRUE(Playing());
        EXPECT_EQ(Mix(), c.mix);
    }
    // Four rooms are entered but the difference is 1: later moves only change parameters on the
    // running track.
    EXPECT_EQ(Starts() - startsBefore, 1) << "the track is started once";
}

TEST_F(MusicTest, WithoutAvatarDataNothingPlays) {
    // Cleared after the controller has woken, so the check for avatar data has to happen on each
    // navigation and not just at set-up.
    game->avatarData(nullptr);
    rooms.controller->NavigateToLocation(2);
    EXPECT_FALSE(Playing());
}

TEST_F(MusicTest, ARoomWithoutALevelIsAnError) {
    // A missing entry differs from a level of 0. Zero is raised to 1, while a room absent from the
    // table throws.
    avatar->roomLevels.Remove(HomeBaseRoom::Workshop);
    // The handler is called directly, so the exception comes straight to the assertion without
    // passing through the rooms controller's event.
    EXPECT_THROW(music->OnNavigateToRoom(1), Engine::KeyNotFoundException);
}

TEST_F(MusicTest, TheControllerStopsTheTrackAndLetsGoWhenDestroyed) {
    rooms.controller->NavigateToLocation(3);
    ASSERT_TRUE(Playing());
    EXPECT_EQ(Mix()["Workshop"], 1.0f);
    Engine::Object::Destroy(Ref<Engine::Object>(music->gameObject()));
    // The checks wait for one step, so the test does not demand that the track stops inside
    // Destroy itself.
    Step();
    EXPECT_FALSE(Playing());
    // The rooms controller lives on after the music is gone, so a handler left behind would be
    // called for a destroyed component.
    EXPECT_EQ(rooms.controller->onNavigateToRoom.Count(), 0);
}

} // namespace
} // namespace HomeBaseTesting
