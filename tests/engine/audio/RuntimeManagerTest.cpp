/*
 * Exercises the sound system's calls and the journal that records them. RuntimeManager hands out
 * event instances and buses, calls on those change state held by handle number or by path, and
 * AudioJournal keeps the recorded calls with their frames, which the tests compare mostly as text.
 * Manager, journal and project are shared by the whole process, so tests that use them unload the
 * project first; a loaded project survives the start of a new play, while instances, bus volumes
 * and the journal do not.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioJournal.h"
#include "engine/audio/RuntimeManager.h"
#include "engine/core/TypeInfo.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Turns the journal's own strings into std::string so that whole lists can be compared with
// literals and with text built from handle numbers.
std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& line : AudioJournal::Lines()) out.push_back(line.str());
    return out;
}

// Play is running; the sound system starts each test afresh and with no project.
class RuntimeManagerTest : public Testing::EngineTest {
protected:
    // Starting play does not drop a loaded project, so it is unloaded explicitly; otherwise paths
    // that a project lacks would be refused in tests that rely on any path existing.
    void SetUp() override {
        EngineTest::SetUp();
        RuntimeManager::UnloadProject();
        RuntimeManager::Reset();
    }
    void TearDown() override {
        RuntimeManager::UnloadProject();
        EngineTest::TearDown();
    }
};

TEST_F(RuntimeManagerTest, TheJournalRecordsEveryCallInOrder) {
    RuntimeManager::PlayOneShot("event:/sfx/hit", Vector3(1.0f, 2.5f, 0.0f));
    // Puts two frames between the first call and the second, so that the frame stamps checked
    // below differ: 0 and 2.
    Step(2);
    EventInstance music = RuntimeManager::CreateInstance("event:/music/home");
    EXPECT_EQ(music.start(), AudioResult::OK);
    EXPECT_EQ(music.setParameterByName("Room", 3.0f, false), AudioResult::OK);
    EXPECT_EQ(RuntimeManager::GetBus("bus:/Music").setVolume(0.25f), AudioResult::OK);
    EXPECT_EQ(music.stop(StopMode::AllowFadeOut), AudioResult::OK);
    EXPECT_EQ(music.release(), AudioResult::OK);
    RuntimeManager::PlayOneShot(EventReference::Find("event:/ui/click"));

    // The number is read after release, which leaves it in the handle. The test assumes no
    // particular value, so the expected lines are built around it.
    const std::string id = "#" + std::to_string(music.handle());
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "PlayOneShot event:/sfx/hit at (1, 2.5, 0)",
                           "CreateInstance " + id + " event:/music/home",
                           "Start " + id + " event:/music/home",
                           "SetParameter " + id + " event:/music/home Room=3",
                           "SetVolume bus:/Music volume=0.25",
                           "Stop " + id + " event:/music/home AllowFadeOut",
                           "Release " + id + " event:/music/home",
                           "PlayOneShot event:/ui/click at (0, 0, 0)",
                       }));
    // The list above also shows what is not recorded: GetBus gave no line. Index 3 is the
    // parameter call and index 5 the stop; ignoreSeekSpeed is kept in the call but does not appear
    // in its text.
    const auto& calls = AudioJournal::Calls();
    EXPECT_EQ(calls[0].frame, 0);
    EXPECT_EQ(calls[1].frame, 2);
    EXPECT_EQ(calls[3].parameter, "Room");
    EXPECT_FALSE(calls[3].ignoreSeekSpeed);
    EXPECT_EQ(calls[5].mode, StopMode::AllowFadeOut);

    AudioJournal::Clear();
    EXPECT_TRUE(AudioJournal::Calls().empty());
}

TEST_F(RuntimeManagerTest, AnInstanceKeepsItsStateUntilReleased) {
    EventInstance a = RuntimeManager::CreateInstance("event:/music/fight");
    EventInstance b = RuntimeManager::CreateInstance("event:/music/fight");
    EXPECT_NE(a.handle(), b.handle());
    EXPECT_EQ(RuntimeManager::InstanceCount(), 2);

    // Preset to the opposite of the expected answer, so that the check proves the call wrote it;
    // value below starts at -1 for the same reason and reads 0 for a parameter not yet set.
    PlaybackState state = PlaybackState::Playing;
    EXPECT_EQ(a.getPlaybackState(state), AudioResult::OK);
    EXPECT_EQ(state, PlaybackState::Stopped) << "made, not started";
    a.start();
    a.getPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Playing);
    b.getPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Stopped);

    float value = -1.0f;
    EXPECT_EQ(a.getParameterByName("Intensity", value), AudioResult::OK);
    EXPECT_EQ(value, 0.0f);
    a.setParameterByName("Intensity", 2.0f);
    a.setParameterByName("Intensity", 4.0f);
    a.getParameterByName("Intensity", value);
    EXPECT_EQ(value, 4.0f);

    a.stop(StopMode::Immediate);
    a.getPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Stopped);
    // Reading the playback state is not recorded, so the stop is still the last call although a
    // read came after it.
    EXPECT_EQ(AudioJournal::Calls().back().mode, StopMode::Immediate);

    EXPECT_TRUE(a.isValid());
    a.release();
    EXPECT_FALSE(a.isValid());
    EXPECT_TRUE(b.isValid());
    EXPECT_EQ(RuntimeManager::InstanceCount(), 1);
}

TEST_F(RuntimeManagerTest, CallsOnAReleasedOrDefaultHandleAnswerInvalidHandleAndAreRecorded) {
    EventInstance released = RuntimeManager::CreateInstance("event:/sfx/loop");
    released.release();
    EventInstance none;
    // Drops the lines for creating and first releasing the instance, so that the list below holds
    // just the failing calls.
    AudioJournal::Clear();

    EXPECT_EQ(released.start(), AudioResult::InvalidHandle);
    EXPECT_EQ(released.stop(StopMode::AllowFadeOut), AudioResult::InvalidHandle);
    EXPECT_EQ(released.setParameterByName("x", 1.0f), AudioResult::InvalidHandle);
    EXPECT_EQ(released.release(), AudioResult::InvalidHandle);
    EXPECT_EQ(none.start(), AudioResult::InvalidHandle);
    PlaybackState state = PlaybackState::Playing;
    EXPECT_EQ(none.getPlaybackState(state), AudioResult::InvalidHandle);
    // A failed read still writes its output, as Stopped, so the preset Playing does not survive.
    EXPECT_EQ(state, PlaybackState::Stopped);
    EXPECT_EQ(Bus().setVolume(1.0f), AudioResult::InvalidHandle);

    // A released handle still prints its number but no event path; a default one has no number to
    // print. The failed state read leaves no line.
    const std::string id = "#" + std::to_string(released.handle());
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Start " + id + " -> InvalidHandle",
                           "Stop " + id + " AllowFadeOut -> InvalidHandle",
                           "SetParameter " + id + " x=1 -> InvalidHandle",
                           "Release " + id + " -> InvalidHandle",
                           "Start -> InvalidHandle",
                           "SetVolume volume=1 -> InvalidHandle",
                       }));

    // Handles are never reused: a new instance is not reached through the old handle.
    EventInstance fresh = RuntimeManager::CreateInstance("event:/sfx/loop");
    EXPECT_NE(fresh.handle(), released.handle());
    EXPECT_FALSE(released.isValid());
}

TEST_F(RuntimeManagerTest, BusesKeepTheirVolume) {
    Bus music = RuntimeManager::GetBus("bus:/Music");
    float volume = 0.0f;
    EXPECT_EQ(music.getVolume(volume), AudioResult::OK);
    EXPECT_EQ(volume, 1.0f);
    music.setVolume(0.3f);
    RuntimeManager::GetBus("bus:/Music").getVolume(volume);
    EXPECT_EQ(volume, 0.3f) << "a bus is named by its path";
    RuntimeManager::GetBus("bus:/Sfx").getVolume(volume);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(music.setVolume(std::numeric_limits<float>::quiet_NaN()), AudioResult::InvalidParam);
    // The refused NaN must leave the earlier volume in place.
    music.getVolume(volume);
    EXPECT_EQ(volume, 0.3f);
}

TEST_F(RuntimeManagerTest, AnEmptyEventPathNeverNamesAnEvent) {
    EXPECT_THROW(RuntimeManager::PlayOneShot(""), EventNotFoundException);
    EXPECT_THROW(RuntimeManager::PlayOneShot(EventReference()), EventNotFoundException);
    EXPECT_THROW(RuntimeManager::CreateInstance(String()), EventNotFoundException);
    EXPECT_THROW(RuntimeManager::GetBus(""), BusNotFoundException);
    EXPECT_TRUE(AudioJournal::Calls().empty());
}

TEST_F(RuntimeManagerTest, ALoadedProjectDecidesWhichPathsAndParametersExist) {
    SoundProject project;
    project.AddEvent("event:/music/home", {"Room"}).AddEvent("event:/sfx/hit").AddBus("bus:/Music");
    RuntimeManager::LoadProject(project);
    EXPECT_TRUE(RuntimeManager::HasProject());

    RuntimeManager::PlayOneShot("event:/sfx/hit");
    EXPECT_THROW(RuntimeManager::PlayOneShot("event:/sfx/missing"), EventNotFoundException);
    EXPECT_THROW(RuntimeManager::CreateInstance("event:/ambience/tower"), EventNotFoundException);
    // Thrown a second time to look at the message, which must name the path that was not found.
    try {
        RuntimeManager::CreateInstance("event:/ambience/tower");
    } catch (const EventNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("event:/ambience/tower"), std::string::npos);
    }
    EXPECT_THROW(RuntimeManager::GetBus("bus:/Ambience"), BusNotFoundException);
    RuntimeManager::GetBus("bus:/Music").setVolume(0.5f);

    EventInstance home = RuntimeManager::CreateInstance("event:/music/home");
    EXPECT_EQ(home.setParameterByName("Room", 2.0f), AudioResult::OK);
    // An unknown parameter gives a result code, whereas an unknown event or bus path throws.
    EXPECT_EQ(home.setParameterByName("Biome", 2.0f), AudioResult::ParameterNotFound);
    float value = 0.0f;
    EXPECT_EQ(home.getParameterByName("Biome", value), AudioResult::ParameterNotFound);
    // The failed set is recorded with its outcome; the failed get that came after it is not, so
    // the set is still the last line.
    EXPECT_EQ(AudioJournal::Lines().back(),
              "SetParameter #" + std::to_string(home.handle()) + " event:/music/home Biome=2 -> ParameterNotFound");

    RuntimeManager::UnloadProject();
    RuntimeManager::PlayOneShot("event:/sfx/missing");  // no project: every path exists
}

TEST(RuntimeManagerPlayTest, BeginPlayReleasesInstancesResetsBusesAndClearsTheJournalButKeepsTheProject) {
    // No fixture here: the test begins and stops play itself, so it also has to unload the project
    // at both ends.
    RuntimeManager::UnloadProject();
    PlayerLoop::BeginPlay();
    SoundProject project;
    project.AddEvent("event:/music/home").AddBus("bus:/Music");
    RuntimeManager::LoadProject(project);
    EventInstance music = RuntimeManager::CreateInstance("event:/music/home");
    music.start();
    RuntimeManager::GetBus("bus:/Music").setVolume(0.2f);
    PlayerLoop::StopPlay();
    EXPECT_FALSE(AudioJournal::Calls().empty()) << "the journal stays readable after play stops";

    PlayerLoop::BeginPlay();
    EXPECT_TRUE(AudioJournal::Calls().empty());
    // The handle comes from the earlier play and was not released by hand; starting the new play
    // released its instance.
    EXPECT_FALSE(music.isValid());
    EXPECT_EQ(RuntimeManager::InstanceCount(), 0);
    float volume = 0.0f;
    RuntimeManager::GetBus("bus:/Music").getVolume(volume);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_TRUE(RuntimeManager::HasProject());
    EXPECT_THROW(RuntimeManager::PlayOneShot("event:/sfx/unknown"), EventNotFoundException);
    PlayerLoop::StopPlay();
    RuntimeManager::UnloadProject();
}

TEST(EventReferenceTest, NamesAnEventByPathAndSerializesItsPath) {
    EXPECT_TRUE(EventReference().IsNull());
    EXPECT_TRUE(EventReference(String("")).IsNull());
    EventReference hit = EventReference::Find("event:/sfx/hit");
    EXPECT_FALSE(hit.IsNull());
    EXPECT_EQ(hit.Path, "event:/sfx/hit");
    EXPECT_EQ(hit, EventReference(String("event:/sfx/hit")));

    // Reflection must see the reference as a record with a string field named Path. The pointer is
    // asserted first because the next check reads through it.
    const TypeInfo& type = TypeOf<EventReference>();
    const FieldInfo* path = type.FindField("Path");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->kind->category, FieldCategory::String);
    EXPECT_EQ(KindOf<EventReference>().category, FieldCategory::Record);
}

} // namespace
