/*
 * Runs a dialogue manager over test-written databases and records what it raises. SetUp empties
 * the asset catalogue, fixes the random seed and installs a new avatar; Start then registers the
 * three texts, creates the manager and steps until its initialise task has ended. Phase,
 * ActiveCount and Subscribe use that manager, so one must exist before they are called.
 * UnlockBiome changes the avatar that the global game data also holds, which is how a test alters
 * the state the manager sees.
 */
#pragma once
// A dialogue manager over databases written as JSON in the test: the three
// texts are catalogue entries at the manager's addresses, so Initialize runs
// as in the game. The global game data gets an avatar of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/state/GlobalGameData.h"
#include "support/EngineTest.h"

namespace DialogueTests {

// A script entry of the script database.
struct Script {
    // Serves as the record's key, as its id field and as the last part of its conversation
    // address.
    const char* id;
    DM::DialogueScriptTrigger trigger;
    DM::DialogueScriptCharacter character;
};

// An empty list gives {"scripts": {}}. Ids are written without escaping, so one with a quote or
// backslash would break the JSON.
inline std::string ScriptsJson(const std::vector<Script>& scripts) {
    std::string out = "{\"scripts\": {";
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const Script& s = scripts[i];
        // The separator goes before each entry but the first, as JSON allows no trailing comma.
        if (i) out += ", ";
        out += "\"" + std::string(s.id) + "\": {\"id\": \"" + s.id + "\", \"dialogueData\": \"Dialogue/Conversations/" +
               s.id + "\", \"trigger\": " + std::to_string(static_cast<int>(s.trigger)) +
               ", \"type\": 0, \"character\": " + std::to_string(static_cast<int>(s.character)) + "}";
    }
    return out + "}}";
}

class DialogueFixture : public Testing::EngineTest {
protected:
    // The catalogue is emptied first, so entries left by an earlier test are gone before the base
    // class sets up.
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Engine::Random::InitState(43);
        avatar = std::make_shared<DM::AvatarData>();
        DM::GlobalGameData::I()->avatarData(avatar);
    }
    void TearDown() override {
        // Gives up the fixture's manager before the base class tears down.
        manager.reset();
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    static void AddText(const char* address, std::string text) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.TextAsset";
        // Captures a copy of the text, so the entry can build its asset after the caller's string
        // is gone.
        entry.factory = [text] {
            return std::shared_ptr<Engine::Object>(std::make_shared<Engine::TextAsset>(Engine::String(text)));
        };
        Engine::AssetDatabase::AddAsset(entry);
    }

    template <class T>
    static void AddData(const char* address, const char* name) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = Engine::TypeOf<T>().FullName();
        // Captures the pointer, not the characters: the name must stay valid for as long as the
        // entry can be loaded, as a string literal does.
        entry.factory = [name] {
            std::shared_ptr<T> made = Engine::ScriptableObject::CreateInstance<T>();
            made->name(name);
            return std::shared_ptr<Engine::Object>(made);
        };
        Engine::AssetDatabase::AddAsset(entry);
    }

    static void AddDatabases(const std::string& stories, const std::string& scripts,
                             const std::string& events = R"({"events": []})") {
        AddText(DM::DialogueManager::StoryDatabaseAddress, stories);
        AddText(DM::DialogueManager::GameStateEventDatabaseAddress, events);
        AddText(DM::DialogueManager::ScriptDatabaseAddress, scripts);
    }

    // A new manager, initialised and run until its databases are read.
    std::shared_ptr<DM::DialogueManager> Start(const std::string& stories, const std::vector<Script>& scripts,
                                               const std::string& events = R"({"events": []})") {
        // The texts must be in the catalogue before Initialize asks for them.
        AddDatabases(stories, ScriptsJson(scripts), events);
        manager = std::make_shared<DM::DialogueManager>();
        manager->Initialize();
        StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
        // A faulted task also counts as completed, so success is checked separately.
        EXPECT_TRUE(manager->initializeTask().IsCompletedSuccessfully());
        return manager;
    }

    std::shared_ptr<DM::DialogueStoryPhase> Phase(const char* story, int index) const {
        return manager->storyDatabase->Get(story)->GetPhase(index);
    }

    // Counts entries rather than testing for presence, so an event activated twice gives 2.
    int ActiveCount(const char* id) const {
        int n = 0;
        for (const auto& e : manager->activeEventList) n += e->id == id ? 1 : 0;
        return n;
    }

    // Records the id of every script raised; with `complete`, completes it at
    // once (as the dialogue test panel does).
    void Subscribe(bool complete) {
        // The handler keeps plain pointers. A shared_ptr to the manager, stored in the manager's
        // own event, would keep it alive for good. A manager made by a later Start has no handler
        // until Subscribe is called again.
        auto* raisedList = &raised;
        auto* owner = manager.get();
        manager->onScriptEventTriggered +=
            Engine::Delegate<void(std::shared_ptr<DM::DialogueScriptMetadata>)>::Bind(
                raisedList, [raisedList, owner, complete](std::shared_ptr<DM::DialogueScriptMetadata> script) {
                    // Recorded before completing, so a script raised by the completion would be
                    // listed after this one.
                    raisedList->push_back(script->id.str());
                    if (complete) owner->CompleteEvent(script->id);
                });
    }

    Engine::Ref<DM::BiomeData> UnlockBiome(const char* name) {
        std::shared_ptr<DM::BiomeData> biome = Engine::ScriptableObject::CreateInstance<DM::BiomeData>();
        biome->name(name);
        // Keeps the biome alive for the whole test, whatever the Refs to it do.
        held.push_back(biome);
        Engine::Ref<DM::BiomeData> ref(biome);
        avatar->unlockedBiomes.Add(ref);
        return ref;
    }

    std::shared_ptr<DM::AvatarData> avatar;
    std::shared_ptr<DM::DialogueManager> manager;
    std::vector<std::string> raised;
    std::vector<std::shared_ptr<Engine::Object>> held;
};

} // namespace DialogueTests
