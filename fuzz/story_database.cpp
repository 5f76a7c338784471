// The dialogue databases: the bytes of one input are the text of a database
// asset (decoded as a content file is), read as each of the three databases
// the dialogue manager loads: the stories, the game-state events and the
// script metadata (whose conversation references are keys). Each reads only
// its own root member, so one text can serve all three. Shared events use the
// "$id" / {"$ref"} notation.
//
// Holds for every input:
// - each database reads, or fails with a JsonException naming the asset;
//   nothing else escapes;
// - a database that reads writes back to text that reads back to the same
//   text, with the same events shared: an event met in more than one place
//   is one record, in the text that was read and in the one read back;
// - a database's dictionaries keep the text's order, every key names a story
//   or script (never null), and a database without its member reads as empty
//   (stories, events) or absent (scripts).
//
// Reader files (scripts/fuzz reports their coverage): game/dialogue/DialogueJson.cpp game/dialogue/StoryDatabase.cpp game/dialogue/GameStateEventDatabase.cpp game/dialogue/ScriptMetadataDatabase.cpp engine/json/FieldReader.cpp engine/json/Json.cpp
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "game/dialogue/GameStateEventDatabase.h"
#include "game/dialogue/ScriptMetadataDatabase.h"
#include "game/dialogue/StoryDatabase.h"
#include "support/FuzzSupport.h"

namespace {

using DM::DialogueEvent;
using DM::DialogueStoryPhase;
using Engine::String;

// The asset's name, which every read error must carry.
const char* const kName = "fuzz";

// The events of a database in reading order, each as the ordinal of its first
// place: the same numbers mean the same sharing.
class Sharing {
public:
    void Add(const std::shared_ptr<DialogueEvent>& e) {
        if (!e) {
            places_.push_back(-1);
            return;
        }
        const auto it = first_.emplace(e.get(), static_cast<int>(first_.size())).first;
        places_.push_back(it->second);
    }
    void Add(const DialogueStoryPhase::Events& events) {
        if (!events) return;
        for (const auto& e : *events) Add(e);
    }
    bool operator==(const Sharing& other) const { return places_ == other.places_; }

private:
    std::map<const DialogueEvent*, int> first_;
    std::vector<int> places_;
};

Sharing SharingOf(const DM::StoryDatabase& db) {
    Sharing sharing;
    for (const auto& pair : db.stories()) {
        if (!pair.Value || !pair.Value->phases) continue;
        for (const auto& phase : *pair.Value->phases) {
            if (!phase) continue;
            sharing.Add(phase->requiredEvents);
            sharing.Add(phase->activeEvents);
            sharing.Add(phase->deactivatedEvents);
        }
    }
    return sharing;
}

Sharing SharingOf(const DM::GameStateEventDatabase& db) {
    Sharing sharing;
    for (const auto& e : db.events) {
        if (e) sharing.Add(e->dialogueEvent);
    }
    return sharing;
}

Sharing SharingOf(const DM::ScriptMetadataDatabase&) { return {}; }

// Whether every key names a record: the dialogue manager takes a story or a
// script found under its key as there.
bool EveryKeyHasARecord(const DM::StoryDatabase& db) {
    for (const auto& pair : db.stories()) {
        if (!pair.Value) return false;
    }
    return true;
}
bool EveryKeyHasARecord(const DM::GameStateEventDatabase&) { return true; }
bool EveryKeyHasARecord(const DM::ScriptMetadataDatabase& db) {
    if (!db.scripts()) return true;
    for (const auto& pair : *db.scripts()) {
        if (!pair.Value) return false;
    }
    return true;
}

// The keys of a database's dictionary, in order.
std::vector<String> KeysOf(const DM::StoryDatabase& db) { return db.keys(); }
std::vector<String> KeysOf(const DM::GameStateEventDatabase&) { return {}; }
std::vector<String> KeysOf(const DM::ScriptMetadataDatabase& db) {
    std::vector<String> keys;
    if (db.scripts()) {
        for (const auto& pair : *db.scripts()) keys.push_back(pair.Key);
    }
    return keys;
}

// Whether a database holds nothing (scripts: not even the dictionary).
bool IsEmpty(const DM::StoryDatabase& db) { return db.stories().Count() == 0; }
bool IsEmpty(const DM::GameStateEventDatabase& db) { return db.events.empty(); }
bool IsEmpty(const DM::ScriptMetadataDatabase& db) { return db.scripts() == nullptr; }

// The keys of the root's `member` when it is an object, in text order.
std::vector<String> TextKeys(const Engine::JsonValue& root, const char* member) {
    std::vector<String> keys;
    auto it = root.find(member);
    if (it == root.end() || !it->is_object()) return keys;
    for (auto entry = it->begin(); entry != it->end(); ++entry) keys.emplace_back(entry.key());
    return keys;
}

template <class Db>
void Read(const std::shared_ptr<Engine::TextAsset>& asset, const char* kind, const char* member) {
    const std::string source = std::string(kind) + " '" + kName + "'";
    std::shared_ptr<Db> db;
    try {
        db = Db::Load(Engine::Ref<Engine::TextAsset>(asset));
    } catch (const Engine::JsonException& e) {
        Fuzz::Check(Fuzz::Mentions(e.what(), source), "a database error names the asset", e.what());
        return;
    }
    // Any other exception escapes and ends the run: it is a finding.
    Fuzz::Check(db != nullptr, "a database that reads is not null");
    Fuzz::Check(EveryKeyHasARecord(*db), "every key of a database names a record");
    const Engine::JsonValue root = Engine::Json::Parse(asset->text().view());
    Fuzz::Check(KeysOf(*db) == TextKeys(root, member), "a database keeps the keys of its text, in order");
    if (root.find(member) == root.end()) Fuzz::Check(IsEmpty(*db), "a database without its member is empty");

    const String written = db->ToJson();
    std::shared_ptr<Db> back;
    try {
        back = Db::FromJson(written, String("written"));
    } catch (const std::exception& e) {
        Fuzz::Broken("a database that was read writes text that reads back",
                     Engine::DescribeException(e).str() + "\n" + written.str());
    }
    const Sharing shared = SharingOf(*db);
    Fuzz::Check(SharingOf(*back) == shared, "a written database shares the same events", written.str());
    Fuzz::Check(KeysOf(*back) == KeysOf(*db), "a written database keeps its keys in order", written.str());
    const String rewritten = back->ToJson();
    Fuzz::Check(rewritten == written, "a database read back from its own text writes the same text",
                written.str() + "\n*** versus\n" + rewritten.str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto asset = std::make_shared<Engine::TextAsset>(Fuzz::Text(data, size));
    asset->name(kName);
    Read<DM::StoryDatabase>(asset, "story database", "stories");
    Read<DM::GameStateEventDatabase>(asset, "game-state event database", "events");
    Read<DM::ScriptMetadataDatabase>(asset, "script metadata database", "scripts");
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(asset));
    return 0;
}
