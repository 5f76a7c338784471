/*
 * Checks the sound controller, the component that applies saved volumes to it, and the overlay
 * that draws its log. Tests read the results from the journal of audio calls, from event instances
 * and buses, or from recorded GUI labels. The journal keeps growing during a test, so it is
 * cleared just before a step whose calls are to be examined. The settings tests pass volumes
 * through a state object whose dirty mark makes the updater apply them, first with a state made by
 * hand and then with one from a full set of services.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioJournal.h"
#include "engine/audio/Bus.h"
#include "engine/audio/RuntimeManager.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/GUIRecorder.h"
#include "engine/ui/Toggle.h"
#include "game/core/AudioSettingsUpdater.h"
#include "game/core/SoundController.h"
#include "game/core/SoundLogView.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/settings/BaseSettings.h"
#include "kelmo/settings/SettingsController.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using DM::AmbienceParameter;
using DM::AmbienceTrack;
using DM::MusicParameter;
using DM::MusicTrack;
using DM::SoundBus;
using DM::SoundController;
using Engine::AudioJournal;

namespace {

// The state starts as Stopped, so a query that writes nothing reads as not playing. The handle
// must also still be valid.
bool IsPlaying(const Engine::EventInstance& instance) {
    Engine::PlaybackState state = Engine::PlaybackState::Stopped;
    instance.getPlaybackState(state);
    return instance.isValid() && state == Engine::PlaybackState::Playing;
}

float BusVolume(SoundBus bus) {
    // No test expects a negative volume, so if getVolume wrote nothing, the -1 would fail the
    // comparison.
    float volume = -1.0f;
    Engine::RuntimeManager::GetBus(SoundController::I().GetBusPath(bus)).getVolume(volume);
    return volume;
}

// Each test has its own controller, since the sound system starts afresh with play.
class SoundControllerTest : public Testing::EngineTest {
protected:
    SoundController sound;
};

// A second play of a running track must keep its instance, and different tracks may play together.
// Stopping removes the track from musicInstances but leaves the others alone.
TEST_F(SoundControllerTest, MusicTracksStartOnceAndStopIndependently) {
    sound.PlayMusic(MusicTrack::HomeBase);
    // A copy of the handle, taken so that it can be compared with the map's entry after the second
    // play.
    auto home = sound.musicInstances.at(MusicTrack::HomeBase);
    sound.PlayMusic(MusicTrack::HomeBase);
    EXPECT_EQ(Engine::RuntimeManager::InstanceCount(), 1);
    EXPECT_EQ(sound.musicInstances.at(MusicTrack::HomeBase), home) << "not restarted";

    sound.PlayMusic(MusicTrack::Wilds);
    auto wilds = sound.musicInstances.at(MusicTrack::Wilds);
    EXPECT_TRUE(IsPlaying(home));
    EXPECT_TRUE(IsPlaying(wilds));

    // Drops the calls made by the plays, so that entry 0 below is the first call made by stopping.
    AudioJournal::Clear();
    sound.StopMusic(MusicTrack::HomeBase);
    EXPECT_EQ(sound.musicInstances.count(MusicTrack::HomeBase), 0u);
    EXPECT_TRUE(IsPlaying(wilds));
    ASSERT_FALSE(AudioJournal::Calls().empty());
    EXPECT_EQ(AudioJournal::Calls()[0].op, Engine::AudioOp::Stop);
    EXPECT_EQ(AudioJournal::Calls()[0].mode, Engine::StopMode::AllowFadeOut);

    // Stopping or setting a track that is not playing does nothing.
    AudioJournal::Clear();
    sound.StopMusic(MusicTrack::HomeBase);
    sound.SetMusicParameter(MusicTrack::HomeBase, MusicParameter::Hearth, 3.0f);
    // None has no parameter name, yet this does not throw: whether the track is playing is checked
    // before the name is looked up.
    sound.SetMusicParameter(MusicTrack::HomeBase, MusicParameter::None, 3.0f);
    EXPECT_TRUE(AudioJournal::Calls().empty());
}

// The controller turns the enum into the name listed in musicParameterNames and sets it on the
// running instance. Leaving ignoreSeekSpeed false lets the event's own seek speed shape the
// change.
TEST_F(SoundControllerTest, MusicParametersGoToTheRunningTrackByName) {
    sound.PlayMusic(MusicTrack::HomeBase);
    sound.SetMusicParameter(MusicTrack::HomeBase, MusicParameter::Kitchen, 2.0f);
    float value = 0.0f;
    sound.musicInstances.at(MusicTrack::HomeBase).getParameterByName(sound.musicParameterNames.at(MusicParameter::Kitchen), value);
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(AudioJournal::Calls().back().ignoreSeekSpeed);
    // With the track playing, the lookup is reached and fails for None, where the same call on a
    // stopped track does nothing.
    EXPECT_THROW(sound.SetMusicParameter(MusicTrack::HomeBase, MusicParameter::None, 1.0f), Engine::KeyNotFoundException);
}

// Ambience checks in the same order as music: a value outside the enum is ignored while the track
// is silent and refused once it plays. The exception differs, NotImplementedException here and
// KeyNotFoundException for music.
TEST_F(SoundControllerTest, AmbienceParametersOutsideTheTwoKnownAreRefusedOnlyWhilePlaying) {
    const auto unknown = static_cast<AmbienceParameter>(5);
    EXPECT_NO_THROW(sound.SetAmbienceParameter(AmbienceTrack::Wilds, unknown, 1.0f));
    sound.PlayAmbience(AmbienceTrack::Wilds);
    EXPECT_THROW(sound.SetAmbienceParameter(AmbienceTrack::Wilds, unknown, 1.0f), Engine::NotImplementedException);
    sound.SetAmbienceParameter(AmbienceTrack::Wilds, AmbienceParameter::Settlement, 0.5f);
    float value = 0.0f;
    sound.ambienceInstances.at(AmbienceTrack::Wilds).getParameterByName("Settlement", value);
    EXPECT_EQ(value, 0.5f);
    sound.StopAmbience(AmbienceTrack::Wilds);
    EXPECT_TRUE(sound.ambienceInstances.empty());
}

// Both empty forms are turned away before the audio system and the controller's log are reached,
// with one warning each. A real path results in exactly one audio call.
TEST_F(SoundControllerTest, AnEmptyOneShotPathWarnsAndPlaysNothing) {
    Testing::LogCapture log;
    sound.PlayOneShot("");
    sound.PlayOneShot(Engine::String());
    EXPECT_TRUE(AudioJournal::Calls().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2);
    EXPECT_TRUE(sound.log.empty());

    sound.PlayOneShot("event:/SFX/Hit");
    ASSERT_EQ(AudioJournal::Calls().size(), 1u);
    EXPECT_EQ(AudioJournal::Calls()[0].op, Engine::AudioOp::PlayOneShot);
    EXPECT_EQ(AudioJournal::Calls()[0].path, Engine::String("event:/SFX/Hit"));
}

TEST_F(SoundControllerTest, BusPathsAndVolumes) {
    for (SoundBus bus : {SoundBus::Master, SoundBus::Music, SoundBus::Effects}) {
        // Differs from the buses' initial volume of 1, so reading it back proves that the call
        // arrived.
        sound.SetVolume(bus, 0.25f);
        float volume = 0.0f;
        Engine::RuntimeManager::GetBus(sound.GetBusPath(bus)).getVolume(volume);
        EXPECT_EQ(volume, 0.25f);
    }
    // 3 and -1 are not among the three buses. SetVolume fails with the same exception as the path
    // lookup, so a bad bus is not silently ignored.
    EXPECT_THROW(sound.GetBusPath(static_cast<SoundBus>(3)), Engine::NotImplementedException);
    EXPECT_THROW(sound.SetVolume(static_cast<SoundBus>(-1), 1.0f), Engine::NotImplementedException);
}

// Entries are stored oldest first, and ReadLog walks them from the back. It must also cope with an
// empty log, where it yields nothing.
TEST_F(SoundControllerTest, TheLogReadsNewestFirst) {
    std::vector<std::string> read;
    for (const auto& entry : sound.ReadLog()) read.push_back(entry.text.str());
    EXPECT_TRUE(read.empty());
    sound.log.push_back({"A", 0.0f});
    sound.log.push_back({"B", 0.0f});
    sound.log.push_back({"C", 0.0f});
    for (const auto& entry : sound.ReadLog()) read.push_back(entry.text.str());
    EXPECT_EQ(read, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(SoundControllerTest, PlaysAreLoggedWithTheirTime) {
    // Moves the clock on, so that a logged time left at zero would not match.
    Step(3);
    sound.PlayOneShot("event:/SFX/Hit");
    sound.PlayMusic(MusicTrack::Wilds);
    // The track is already running, so this adds no entry and the log holds two, not three. Music
    // is logged under its event path, as a one-shot is.
    sound.PlayMusic(MusicTrack::Wilds);
    ASSERT_EQ(sound.log.size(), 2u);
    EXPECT_EQ(sound.log[0].text, Engine::String("event:/SFX/Hit"));
    EXPECT_EQ(sound.log[1].text, sound.musicEventPaths.at(MusicTrack::Wilds));
    EXPECT_EQ(sound.log[1].time, Engine::Time::time());
}

// Stands in for the saved audio settings. The updater cannot know this type, so its fields are
// registered by name below and reached through the base state.
class AudioSettingsState : public Kelmo::SerializableState {
    ENGINE_TYPE(AudioSettingsState, Kelmo::SerializableState)
public:
    float busVolume0 = 1.0f;
    float busVolume1 = 1.0f;
    float busVolume2 = 1.0f;
};
ENGINE_DEFINE_TYPE(AudioSettingsState, "Tests") {
    type.Field("busVolume0", &AudioSettingsState::busVolume0);
    type.Field("busVolume1", &AudioSettingsState::busVolume1);
    type.Field("busVolume2", &AudioSettingsState::busVolume2);
}

class AudioSettingsUpdaterTest : public Testing::EngineTest {};

// The numbered fields map to Master, Music and Effects in that order. Setting isDirty to either
// value applies all three, so marking the state clean works as a trigger too.
TEST_F(AudioSettingsUpdaterTest, EveryDirtyOrCleanMarkAppliesTheThreeVolumes) {
    auto state = std::make_shared<AudioSettingsState>();
    state->busVolume0 = 0.5f;
    state->busVolume1 = 0.25f;
    state->busVolume2 = 0.75f;
    auto holder = Engine::GameObject::New("Audio");
    auto updater = holder->AddComponent<DM::AudioSettingsUpdater>();
    // Given before the first Step, so the updater already has a state when its Start runs.
    updater->audioState = state;
    Step();
    EXPECT_EQ(BusVolume(SoundBus::Master), 1.0f) << "Start applies nothing";

    // Leaves only the updater's own calls in the journal, so the count of three and their order
    // can be checked.
    AudioJournal::Clear();
    state->isDirty(true);
    EXPECT_EQ(BusVolume(SoundBus::Master), 0.5f);
    EXPECT_EQ(BusVolume(SoundBus::Music), 0.25f);
    EXPECT_EQ(BusVolume(SoundBus::Effects), 0.75f);
    ASSERT_EQ(AudioJournal::Calls().size(), 3u);
    EXPECT_EQ(AudioJournal::Calls()[0].path, SoundController::I().GetBusPath(SoundBus::Master));
    EXPECT_EQ(AudioJournal::Calls()[2].path, SoundController::I().GetBusPath(SoundBus::Effects));

    state->busVolume1 = 0.0f;
    state->isDirty(false);
    EXPECT_EQ(BusVolume(SoundBus::Music), 0.0f);

    // The state outlives the updater, so the updater has to unsubscribe when destroyed; otherwise
    // the next mark would call into a component that is gone.
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(holder));
    AudioJournal::Clear();
    state->isDirty(true);
    EXPECT_TRUE(AudioJournal::Calls().empty()) << "no longer listening";
}

// The run's services: a toolbox whose managers (settings last) come from prefabs.
class AudioSettingsFromToolboxTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input actions for the input manager prefab: one UI map with its buttons, which is also
        // made the default map below.
        actions = Engine::InputActionAsset::FromJson(R"({ "actionMaps": [ { "name": "UI", "actions": [
            { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
            { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
            { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
            { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] } ] })");
        inputAsset = Engine::GameObject::NewAsset("Input", {&Engine::TypeOf<Engine::PlayerInput>(),
                                                            &Engine::TypeOf<Kelmo::KelmoInput>()});
        inputAsset->GetComponent<Engine::PlayerInput>()->actions(Engine::Ref<Engine::InputActionAsset>(actions));
        inputAsset->GetComponent<Engine::PlayerInput>()->defaultActionMap("UI");
        platformAsset = Engine::GameObject::NewAsset<Kelmo::PlatformController>("Platform");
        settingsAsset = Engine::GameObject::NewAsset(
            "Settings", {&Engine::TypeOf<Kelmo::SettingsController>(), &Engine::TypeOf<Kelmo::InitializeSettings>()});
        errorAsset = Engine::GameObject::NewAsset<Kelmo::ErrorController>("Errors");

        auto go = Engine::GameObject::New("Toolbox");
        // The toolbox object stays inactive until its prefab fields are filled, because an active
        // object would wake the component as soon as it is added. Switching it on afterwards
        // starts it with everything in place.
        go->SetActive(false);
        auto box = go->AddComponent<Kelmo::KelmoToolbox>();
        box->inputManagerPrefab = inputAsset->GetComponent<Kelmo::KelmoInput>();
        box->platformManagerPrefab = platformAsset->GetComponent<Kelmo::PlatformController>();
        box->settingsManagerPrefab = settingsAsset->GetComponent<Kelmo::SettingsController>();
        box->errorManagerPrefab = errorAsset->GetComponent<Kelmo::ErrorController>();
        go->SetActive(true);
        // A failed assertion in SetUp keeps the test body from running, so a broken toolbox is
        // reported here and not as a null access later.
        ASSERT_TRUE(box->settings() && box->settings()->state());
        // Uses the updater's own key, so the test and the updater get the same state object.
        audio = box->settings()->state()->GetState(DM::AudioSettingsUpdater::audioKey);
        ASSERT_TRUE(audio);
    }

    std::shared_ptr<Engine::InputActionAsset> actions;
    // These own the prefab assets beyond the end of SetUp; the toolbox fields are filled from
    // components on them.
    std::shared_ptr<Engine::GameObject> inputAsset, platformAsset, settingsAsset, errorAsset;
    std::shared_ptr<Kelmo::SerializableState> audio;
};

// The volumes are stored before the updater exists, so it cannot have heard of them. Start must
// find the state itself and only subscribe: Music stays at 1 until the mark applies 0.6.
TEST_F(AudioSettingsFromToolboxTest, StartTakesTheAudioStateOfTheRunsSettings) {
    audio->SetFloat("busVolume0", 0.3f);
    audio->SetFloat("busVolume1", 0.6f);
    audio->SetFloat("busVolume2", 0.9f);
    Testing::LogCapture log;
    auto updater = Engine::GameObject::New("Audio")->AddComponent<DM::AudioSettingsUpdater>();
    Step();
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
    EXPECT_EQ(updater->audioState, audio);
    EXPECT_EQ(BusVolume(SoundBus::Music), 1.0f) << "Start applies nothing";

    audio->isDirty(true);
    EXPECT_EQ(BusVolume(SoundBus::Master), 0.3f);
    EXPECT_EQ(BusVolume(SoundBus::Music), 0.6f);
    EXPECT_EQ(BusVolume(SoundBus::Effects), 0.9f);
}

class AudioSettingsWithoutToolboxTest : public Testing::EngineTest {};

// The exception thrown in Start is logged by the engine and does not reach the test, so it is
// counted in the capture. The updater is left without a state.
TEST_F(AudioSettingsWithoutToolboxTest, StartWithoutTheServicesRootFailsClearlyAndListensToNothing) {
    // The test means nothing if a toolbox from elsewhere is still registered, so this stops it
    // early.
    ASSERT_FALSE(Kelmo::KelmoToolbox::I);
    Testing::LogCapture log;
    auto updater = Engine::GameObject::New("Audio")->AddComponent<DM::AudioSettingsUpdater>();
    Step();
    EXPECT_EQ(log.CountContaining(Engine::LogType::Exception, "no KelmoToolbox"), 1);
    EXPECT_EQ(updater->audioState, nullptr);
    // Destroying an updater that never subscribed has to work as well.
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(updater->gameObject()));
}

class SoundLogViewTest : public Testing::EngineTest {};

// The colour fades in a straight line with age, as the expected values show. At drawing time "old"
// is 0.5 + 1/60, about 0.517 seconds old, so its red falls from 1 to about 0.483.
TEST_F(SoundLogViewTest, DrawsNothingWhileOffAndFadesEntriesByAge) {
    auto holder = Engine::GameObject::New("Overlay");
    auto toggle = holder->AddComponent<Engine::Toggle>();
    auto view = holder->AddComponent<DM::SoundLogView>();
    view->toggle = toggle;
    view->newColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    view->oldColor = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    toggle->isOn(false);
    Step();
    EXPECT_TRUE(Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::BeginArea).empty());

    auto& log = SoundController::I().log;
    // The view reads the log of SoundController::I(), so it is emptied here and again at the end
    // to keep entries from leaking between tests.
    log.clear();
    // Lets about half a second pass, so that the older entry's time does not lie before the start
    // of play.
    Step(30);
    log.push_back({"old", Engine::Time::time() - 0.5f});
    // Stamped one frame ahead because drawing happens after the next Step; its age is then zero
    // and it gets the full new colour.
    log.push_back({"new", Engine::Time::time() + 1.0f / 60.0f});
    toggle->isOn(true);
    Step();
    const auto* older = Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::Label, "old");
    const auto* newer = Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::Label, "new");
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_NEAR(older->color.r, 1.0f - (0.5f + 1.0f / 60.0f), 1e-3f);
    EXPECT_NEAR(newer->color.r, 1.0f, 1e-6f);
    // Newest first.
    const auto labels = Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::Label);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text, Engine::String("new"));
    log.clear();
}

} // namespace
