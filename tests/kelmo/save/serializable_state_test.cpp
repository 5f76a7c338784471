// Key-value states: keys and dotted keys, typed access, dirty callbacks and JSON snapshots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "kelmo/save/SerializableState.h"
#include "support/LogCapture.h"

namespace StateTests {

using Engine::LogType;
using Engine::String;
using Kelmo::SerializableState;

// Stores typed fields behind string keys and proves what reads, writes and snapshots do to them.
// The state classes declare plain members, and the ENGINE_DEFINE_TYPE blocks further down bind
// those members to keys, so a key and its member must be kept in step by hand. A root holds an
// audio state, which holds a leaf, and a dotted key walks along that chain. Writes through keys
// change the member directly, while the dirty flag is a separate switch with its own callbacks.
// Snapshots turn the whole tree into JSON, and a restore either builds new objects or fills the
// existing ones in place.
enum class Quality : int32_t { Low = 0, High = 2 };
// The value lies above the 32-bit maximum of 2147483647, so reading it with GetInt would have to
// cut it. The getter table below expects a throw instead.
enum class Wide : int64_t { Huge = 5000000000LL };

class LeafState : public SerializableState {
    ENGINE_TYPE(LeafState, Kelmo::SerializableState)
public:
    int32_t depth = 3;
};

class AudioState : public SerializableState {
    ENGINE_TYPE(AudioState, Kelmo::SerializableState)
public:
    float volume = 1.0f;
    bool muted = false;
    std::shared_ptr<LeafState> leaf = std::make_shared<LeafState>();
};

// Lives behind AudioState pointers in several tests, which shows that keys and snapshots go by the
// object's real type and not by the declared type of the field.
class LoudAudioState : public AudioState {
    ENGINE_TYPE(LoudAudioState, StateTests::AudioState)
public:
    int32_t boost = 2;
};

class RootState : public SerializableState {
    ENGINE_TYPE(RootState, Kelmo::SerializableState)
public:
    int32_t count = 1;
    Quality quality = Quality::High;
    Wide wide = Wide::Huge;
    String label = "root";
    // A default String is null, which differs from "". GetString must hand this null back as null.
    String empty;
    // A plain 64-bit integer can be registered, but GetValue throws for it. The 64-bit enumeration
    // above fails in GetInt as well.
    int64_t ticks = 7;
    std::shared_ptr<AudioState> audio = std::make_shared<AudioState>();
    // Stays null by default, so tests can tell a child that is missing from a key that is missing.
    std::shared_ptr<AudioState> spare;
    std::shared_ptr<LoudAudioState> plainChild = std::make_shared<LoudAudioState>();
    // Registered with private access, so key lookups treat it like a key that does not exist.
    int32_t hidden = 9;
};

// The pure virtual method makes it impossible to create an instance, which FromJson has to report
// instead of failing hard.
class AbstractState : public SerializableState {
    ENGINE_TYPE(AbstractState, Kelmo::SerializableState)
public:
    virtual void Reset() = 0;
};

// Has a registered type but no state base, so FromJson by type must turn it down.
struct NotAState {
    ENGINE_TYPE(NotAState, void)
public:
    int32_t x = 0;
};

ENGINE_DEFINE_TYPE(LeafState, "Tests") { type.Field("depth", &LeafState::depth); }
ENGINE_DEFINE_TYPE(AudioState, "Tests") {
    type.Field("volume", &AudioState::volume);
    type.Field("muted", &AudioState::muted);
    Kelmo::StateChildField(type, "leaf", &AudioState::leaf);
}
ENGINE_DEFINE_TYPE(LoudAudioState, "Tests") { type.Field("boost", &LoudAudioState::boost); }
ENGINE_DEFINE_TYPE(RootState, "Tests") {
    type.Field("count", &RootState::count);
    type.Field("quality", &RootState::quality);
    type.Field("wide", &RootState::wide);
    type.Field("label", &RootState::label);
    type.Field("empty", &RootState::empty);
    type.Field("ticks", &RootState::ticks);
    Kelmo::StateChildField(type, "audio", &RootState::audio);
    Kelmo::StateChildField(type, "spare", &RootState::spare);
    // Registered as a plain field: readable by key, but SetState cannot store into it.
    type.Field("plainChild", &RootState::plainChild);
    type.Field("hidden", &RootState::hidden, Engine::FieldAccess::Private);
}
ENGINE_DEFINE_TYPE(AbstractState, "Tests") {}
ENGINE_DEFINE_TYPE(NotAState, "Tests") { type.Field("x", &NotAState::x); }

// Counts callback invocations.
struct Counter : Engine::Shared {
    int clean = 0;
    int dirty = 0;
    void OnClean() { ++clean; }
    void OnDirty() { ++dirty; }
};

TEST(SerializableState, DirtyCallbacksFireOnEverySet) {
    auto state = std::make_shared<RootState>();
    EXPECT_FALSE(state->isDirty());
    // Runs before the counter is attached. The later check that clean is still 0 also shows that
    // this call is not replayed to new listeners.
    state->isDirty(false);  // no callbacks attached: nothing else happens
    auto counter = std::make_shared<Counter>();
    state->onMarkedClean += Engine::Delegate<void()>(counter, &Counter::OnClean);
    state->onMarkedDirty += Engine::Delegate<void()>(counter, &Counter::OnDirty);
    // The flag is set twice with the same value and both calls reach the listener, so dirty ends
    // at 2. Listeners must cope with repeated notices.
    state->isDirty(true);
    state->isDirty(true);
    EXPECT_TRUE(state->isDirty());
    EXPECT_EQ(counter->dirty, 2);
    EXPECT_EQ(counter->clean, 0);
    state->isDirty(false);
    state->isDirty(false);
    EXPECT_EQ(counter->clean, 2);
    EXPECT_FALSE(state->isDirty());
}

// The setters change the field and leave the flag alone. Code that needs a save afterwards has to
// call isDirty(true) itself.
TEST(SerializableState, TypedSettersDoNotMarkDirty) {
    auto state = std::make_shared<RootState>();
    state->SetInt("count", 5);
    state->SetState("audio", std::make_shared<AudioState>());
    EXPECT_FALSE(state->isDirty());
}

TEST(SerializableState, DottedKeysReachIntoChildrenAtAnyDepth) {
    auto state = std::make_shared<RootState>();
    state->audio->volume = 0.25f;
    state->audio->leaf->depth = 11;
    EXPECT_FLOAT_EQ(state->GetFloat("audio.volume"), 0.25f);
    EXPECT_EQ(state->GetInt("audio.leaf.depth"), 11);
    EXPECT_EQ(state->GetState("audio"), state->audio);  // the same object, not a copy
    EXPECT_EQ(state->GetState("audio.leaf"), state->audio->leaf);
    // A plain field can still be walked through with a dotted key, although SetState refuses to
    // store into it.
    EXPECT_EQ(state->GetInt("plainChild.boost"), 2);

    std::shared_ptr<SerializableState> child;
    String childKey;
    // The key is split at its first dot: "audio.leaf.depth" gives the child under "audio" and the
    // rest "leaf.depth", which that child can split again.
    EXPECT_TRUE(state->DoesKeyReferenceChildState("audio.leaf.depth", child, childKey));
    EXPECT_EQ(child, state->audio);
    EXPECT_EQ(childKey, "leaf.depth");
    // Both outputs still hold the previous answer here. A false result must reset them to null, or
    // a caller could go on with a stale child.
    EXPECT_FALSE(state->DoesKeyReferenceChildState("count", child, childKey));
    EXPECT_EQ(child, nullptr);
    EXPECT_TRUE(childKey.IsNull());
    // True means that the key names a child field, not that a child is there. Callers must check
    // the pointer before they use it.
    EXPECT_TRUE(state->DoesKeyReferenceChildState("spare.volume", child, childKey));
    EXPECT_EQ(child, nullptr);
    // "count" is an integer, so nothing can be looked up beneath it. That is an error and not a
    // plain false.
    EXPECT_THROW(state->DoesKeyReferenceChildState("count.x", child, childKey), Engine::InvalidCastException);
}

TEST(SerializableState, DottedKeyThroughANullChildFails) {
    auto state = std::make_shared<RootState>();
    // The field "spare" exists, so this is a null reference and not a missing key.
    EXPECT_THROW(state->GetValue("spare.volume"), Engine::NullReferenceException);
}

TEST(SerializableState, MissingKeyLogsOneErrorNamingKeyAndTypeThenFails) {
    auto state = std::make_shared<RootState>();
    // Three ways to miss: no such field on the root, no such field on a child, and a field
    // registered as private.
    for (const char* key : {"nothing", "audio.nothing", "hidden"}) {
        // Created inside the loop so that the count of one error applies to a single key.
        Testing::LogCapture log;
        EXPECT_THROW(state->GetInt(key), Engine::KeyNotFoundException) << key;
        ASSERT_EQ(log.Count(LogType::Error), 1) << key;
        const std::string message = log.entries()[0].condition.str();
        // For "audio.nothing" the dot is at 5, so the text from 6 on is "nothing". Without a dot
        // rfind gives npos, and adding 1 wraps to 0, which keeps the whole key.
        const std::string leaf = std::string(key).substr(std::string(key).rfind('.') + 1);
        EXPECT_NE(message.find("'" + leaf + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("Tests."), std::string::npos) << message;
    }
}

TEST(SerializableState, TypedGettersNeverConvert) {
    auto state = std::make_shared<RootState>();
    // A whole number on purpose: 3.0 would fit an int without loss, and GetInt must still refuse
    // it.
    state->audio->volume = 3.0f;
    EXPECT_EQ(state->GetInt("quality"), 2);  // an enumeration reads as its number
    EXPECT_EQ(state->GetValue("quality").kind(), Kelmo::StateValue::Kind::Enum);
    EXPECT_EQ(state->GetString("label"), "root");
    EXPECT_TRUE(state->GetString("empty").IsNull());
    EXPECT_EQ(state->GetState("spare"), nullptr);
    EXPECT_TRUE(state->GetString("spare").IsNull());  // a null value is null for either reference kind
    // Pairs a key with a getter that does not fit the kind of its field.
    struct Bad {
        const char* key;
        int getter;  // 0 int, 1 bool, 2 float, 3 string, 4 state
    };
    // Includes pairs that C++ itself would convert silently, such as int to float, int to bool and
    // bool to int. An enumeration reads as an int but not as a float.
    for (const Bad b : {Bad{"audio.volume", 0}, Bad{"count", 2}, Bad{"count", 1}, Bad{"audio.muted", 0},
                        Bad{"label", 0}, Bad{"count", 3}, Bad{"label", 4}, Bad{"audio", 0}, Bad{"wide", 0},
                        Bad{"quality", 2}}) {
        auto read = [&] {
            switch (b.getter) {
                case 0: (void)state->GetInt(b.key); break;
                case 1: (void)state->GetBool(b.key); break;
                case 2: (void)state->GetFloat(b.key); break;
                case 3: (void)state->GetString(b.key); break;
                default: (void)state->GetState(b.key); break;
            }
        };
        EXPECT_THROW(read(), Engine::InvalidCastException) << b.key << " with getter " << b.getter;
    }
    // An int cannot express null, so a null child fails here, whereas GetString and GetState
    // return null for the same key.
    EXPECT_THROW(state->GetInt("spare"), Engine::NullReferenceException);
    EXPECT_THROW(state->GetValue("ticks"), Engine::InvalidCastException);
}

TEST(SerializableState, SetValueStoresOnlyValuesOfTheFieldsKind) {
    auto state = std::make_shared<RootState>();
    Testing::LogCapture log;
    state->SetInt("count", 42);
    // The whole text "audio.muted" is looked up as one key on the root, which has no such field.
    // It logs an error and the child keeps its value.
    state->SetBool("audio.muted", true);  // dotted keys are not resolved by SetValue
    state->SetFloat("count", 1.5f);
    state->SetInt("quality", 0);  // an int does not become an enumeration
    state->SetValue("quality", Quality::Low);
    // A null string is a valid value for a string field and logs nothing.
    state->SetString("label", String());
    state->SetString("nothing", "x");
    state->SetInt("hidden", 1);
    EXPECT_EQ(state->count, 42);
    EXPECT_FALSE(state->audio->muted);
    EXPECT_EQ(state->quality, Quality::Low);
    EXPECT_TRUE(state->label.IsNull());
    EXPECT_EQ(state->hidden, 9);
    // The five refusals are the dotted key, the float for "count", the int for "quality", the
    // unknown "nothing" and the private "hidden".
    EXPECT_EQ(log.Count(LogType::Error), 5);
    EXPECT_EQ(log.size(), 5);
}

TEST(SerializableState, SetStateStoresTheSameObjectOfAFittingType) {
    auto state = std::make_shared<RootState>();
    auto loud = std::make_shared<LoudAudioState>();
    state->SetState("audio", loud);
    EXPECT_EQ(state->audio, loud);
    // The field is declared as AudioState, which has no "boost". The key is found because the
    // lookup uses the type of the stored object.
    EXPECT_EQ(state->GetInt("audio.boost"), 2);
    // Null is accepted for a child field and logs no error, since the capture below starts later
    // and the value is simply stored.
    state->SetState("spare", nullptr);
    EXPECT_EQ(state->spare, nullptr);

    Testing::LogCapture log;
    state->SetState("audio", std::make_shared<LeafState>());  // not an AudioState
    state->SetState("plainChild", std::make_shared<LoudAudioState>());  // no field of its type is registered as a child
    state->SetState("count", std::make_shared<LeafState>());
    // The refused LeafState must leave the earlier child in place and not clear the field.
    EXPECT_EQ(state->audio, loud);
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST(SerializableState, SnapshotRoundTripKeepsEveryValueAndChild) {
    auto state = std::make_shared<RootState>();
    state->count = -4;
    state->quality = Quality::Low;
    state->label = String();
    state->audio = std::make_shared<LoudAudioState>();
    // 0.1 has no exact binary form. The last check of this test wants the text 0.1 and not the
    // longer digits of the nearest float.
    state->audio->volume = 0.1f;
    state->audio->leaf->depth = 8;
    state->spare = nullptr;
    for (bool pretty : {false, true}) {
        auto back = SerializableState::FromJson<RootState>(state->ToJson(pretty));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->count, -4);
        EXPECT_EQ(back->quality, Quality::Low);
        EXPECT_TRUE(back->label.IsNull());
        // The field is an AudioState pointer, so the snapshot has to carry the child's real type
        // for the derived object to come back.
        ASSERT_NE(std::dynamic_pointer_cast<LoudAudioState>(back->audio), nullptr);
        EXPECT_FLOAT_EQ(back->audio->volume, 0.1f);
        EXPECT_EQ(back->audio->leaf->depth, 8);
        EXPECT_EQ(back->spare, nullptr);
        // The restored tree owns new children and shares none with the source.
        EXPECT_NE(back->audio, state->audio);
    }
    EXPECT_NE(state->ToJson(false).str().find("\"volume\":0.1"), std::string::npos) << state->ToJson(false);
}

TEST(SerializableState, FromJsonOfEmptyTextIsADefaultStateAndOfBrokenTextNullWithOneError) {
    Testing::LogCapture log;
    // Null text and empty text count as "no snapshot yet" and give the default values without any
    // log entry.
    for (const String& empty : {String(), String("")}) {
        auto fresh = SerializableState::FromJson<RootState>(empty);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->count, 1);
        EXPECT_NE(fresh->audio, nullptr);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SerializableState::FromJson<RootState>("{\"count\": "), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.size(), 1);
    log.Clear();
    // Well-formed JSON with the wrong kind of value fails as a whole, just like cut-off text.
    EXPECT_EQ(SerializableState::FromJson<RootState>("{\"count\": \"many\"}"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST(SerializableState, FromJsonByTypeBuildsThatTypeOrNothing) {
    auto state = std::make_shared<LoudAudioState>();
    state->boost = 6;
    auto back = SerializableState::FromJson(state->ToJson(), Engine::TypeOf<LoudAudioState>());
    ASSERT_NE(std::dynamic_pointer_cast<LoudAudioState>(back), nullptr);
    EXPECT_EQ(back->GetInt("boost"), 6);
    Testing::LogCapture log;
    // Two refusals with one error for each: the first type is not a state, the second cannot be
    // created.
    EXPECT_EQ(SerializableState::FromJson("{}", Engine::TypeOf<NotAState>()), nullptr);
    EXPECT_EQ(SerializableState::FromJson("{}", Engine::TypeOf<AbstractState>()), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(SerializableState, RestoreInPlaceKeepsTheObjectsListenersAndFlag) {
    auto state = std::make_shared<RootState>();
    // These copies keep the original children alive, so the later comparisons test identity and
    // not equal content.
    const auto audio = state->audio;
    const auto leaf = audio->leaf;
    const String snapshot = state->ToJson(true);
    auto counter = std::make_shared<Counter>();
    audio->onMarkedDirty += Engine::Delegate<void()>(counter, &Counter::OnDirty);

    state->SetInt("count", 50);
    audio->SetFloat("volume", 0.0f);
    leaf->SetInt("depth", 0);
    audio->isDirty(true);

    // The values go into the existing children. Replacing a child object would drop the listener
    // attached above.
    ASSERT_TRUE(state->FromJsonOverwrite(snapshot));
    EXPECT_EQ(state->count, 1);
    EXPECT_EQ(state->audio, audio);
    EXPECT_EQ(audio->leaf, leaf);
    EXPECT_FLOAT_EQ(audio->volume, 1.0f);
    EXPECT_EQ(leaf->depth, 3);
    // The snapshot was taken while the flag was clear, and the flag is still set afterwards, so it
    // is not part of the restored data.
    EXPECT_TRUE(audio->isDirty());
    audio->isDirty(true);
    // One notice came before the restore and one just now. A total of 2 shows that the restore
    // sent none and that the listener is still attached.
    EXPECT_EQ(counter->dirty, 2);
}

TEST(SerializableState, FailedRestoreChangesNothing) {
    auto state = std::make_shared<RootState>();
    state->count = 12;
    state->audio->volume = 0.5f;
    Testing::LogCapture log;
    // "count" would be read before the bad "label": nothing may be applied.
    EXPECT_FALSE(state->FromJsonOverwrite("{\"count\": 1, \"audio\": {\"volume\": 0.9}, \"label\": 5}"));
    EXPECT_FALSE(state->FromJsonOverwrite("{\"count\": "));
    // Empty text is an error for a restore in place, while FromJson answers it with a default
    // state.
    EXPECT_FALSE(state->FromJsonOverwrite(""));
    // The first text was valid up to "label", so unchanged values here mean that the input is
    // checked in full before anything is written.
    EXPECT_EQ(state->count, 12);
    EXPECT_FLOAT_EQ(state->audio->volume, 0.5f);
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

} // namespace StateTests
