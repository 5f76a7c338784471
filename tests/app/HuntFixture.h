#pragma once
// What the hunt tests share: an empty data folder of their own for the game
// to save into, the game played in-process from its boot scene, and the
// newest save read back from its file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/GameScenes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/json/Json.h"
#include "support/ContentDir.h"

namespace HuntTests {

// An empty data folder under the test's temporary directory, named for the
// test and the process so that parallel runs do not share saves.
inline std::filesystem::path FreshDataFolder(const std::string& name) {
    std::filesystem::path data =
        std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    return data;
}

// Starts the game from its boot scene with the shipped content, saving into
// `data`, at the fixed seed, with a person's devices: the map and the fight
// are played with the mouse and the keyboard.
inline void BeginHunt(const std::filesystem::path& data) {
    Engine::AssetDatabase::SetContentRoot(DM_CONTENT_DIR);
    Engine::Application::persistentDataPath(data.string());
    ASSERT_TRUE(Runner::MissingGameScenes().empty());
    Engine::PlayerLoop::BeginPlay(Runner::BootSceneName);
    if (!Engine::Mouse::current()) Engine::InputTestHarness::AddDevice<Engine::Mouse>();
    if (!Engine::Keyboard::current()) Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
    Engine::Random::InitState(0);
}

// Stops play.
inline void EndHunt() { Engine::PlayerLoop::StopPlay(); }

// The newest save of the data folder (the highest save count), read back
// from its file; null when there is none.
inline Engine::JsonValue NewestSave(const std::filesystem::path& data) {
    Engine::JsonValue newest;
    int64_t newestCount = -1;
    if (!std::filesystem::exists(data / "saves")) return newest;
    for (const auto& entry : std::filesystem::directory_iterator(data / "saves")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        Engine::JsonValue save = Engine::JsonValue::parse(in, nullptr, false);
        if (save.is_discarded() || !save.contains("metadata")) continue;
        const int64_t count = save["metadata"].value("saveCount", int64_t{0});
        if (count > newestCount) {
            newestCount = count;
            newest = std::move(save);
        }
    }
    return newest;
}

} // namespace HuntTests
