// The settings snapshots: the bytes of one input are a snapshot text, rebuilt
// into new settings states and restored over live ones, as the settings menu
// does with the snapshots it takes when a category opens.
//
// Holds for every input:
// - nothing escapes: FromJson gives a state or null with exactly one logged
//   error; FromJsonOverwrite gives true, or false with exactly one logged error;
// - a restore that fails leaves the live state exactly as it was;
// - a state rebuilt from a snapshot snapshots and rebuilds to the same text.
//
// Reader files (scripts/fuzz reports their coverage): kelmo/save/SerializableState.cpp engine/json/FieldReader.cpp engine/json/Json.cpp
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "kelmo/settings/BaseSettings.h"
#include "support/FuzzSupport.h"

namespace {

using Engine::LogType;
using Engine::String;
using Kelmo::SerializableState;

int Errors() { return Fuzz::LogCount(LogType::Error); }

// Rebuilds a new state of `type` from the text.
void Rebuild(const String& text, const Engine::TypeInfo& type) {
    const int errorsBefore = Errors();
    std::shared_ptr<SerializableState> made = SerializableState::FromJson(text, type);
    if (!made) {
        Fuzz::Check(Errors() == errorsBefore + 1, "a snapshot that is not rebuilt logs one error");
        return;
    }
    Fuzz::Check(Errors() == errorsBefore, "a rebuilt snapshot logs nothing");
    const String once = made->ToJson(true);
    std::shared_ptr<SerializableState> again = SerializableState::FromJson(once, type);
    Fuzz::Check(again != nullptr, "a rebuilt state's own snapshot rebuilds", once.str());
    Fuzz::Check(again->ToJson(true) == once, "a rebuilt state's own snapshot rebuilds the same state", once.str());
}

// Restores the text over a live state with default values.
void Restore(const String& text, SerializableState& live) {
    const String before = live.ToJson(true);
    const int errorsBefore = Errors();
    const bool restored = live.FromJsonOverwrite(text);
    if (restored) {
        Fuzz::Check(Errors() == errorsBefore, "a restored snapshot logs nothing");
        return;
    }
    Fuzz::Check(Errors() == errorsBefore + 1, "a snapshot that is not restored logs one error");
    Fuzz::Check(live.ToJson(true) == before, "a failed restore leaves the state as it was",
                before.str() + "\n*** became\n" + live.ToJson(true).str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const String text = Fuzz::Text(data, size);
    Fuzz::Log().clear();

    Rebuild(text, Engine::TypeOf<Kelmo::BaseSettings>());
    Rebuild(text, Engine::TypeOf<Kelmo::BaseGraphicsSettings>());

    auto root = std::make_shared<Kelmo::BaseSettings>();
    root->ResetToDefaults();
    // The menu restores a category's child state in place.
    std::shared_ptr<Kelmo::BaseGraphicsSettings> graphics = root->graphics;
    std::shared_ptr<Kelmo::BaseAudioSettings> audio = root->audio;
    Restore(text, *graphics);
    Restore(text, *audio);
    Restore(text, *root);
    return 0;
}
