// The content catalogue: the bytes of one input are a content root's
// catalogue.json, read in place of the current catalogue.
//
// Holds for every input:
// - the catalogue is taken, or SetContentRoot fails with a ContentException
//   whose message names the catalogue file (broken text, an unknown member and
//   a file that leaves the content root included); nothing else escapes;
// - a catalogue that is taken finds every asset it lists by its address.
//
// Reader files (scripts/fuzz reports their coverage): engine/assets/AssetDatabase.cpp engine/json/FieldReader.cpp engine/json/Json.cpp
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentException.h"
#include "engine/core/SceneManager.h"
#include "engine/json/Json.h"
#include "support/FuzzSupport.h"

namespace {

using Engine::String;

std::string g_root;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = Fuzz::ScratchFolder() + "/catalogue";
    std::filesystem::create_directories(g_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_root + "/catalogue.json";
    Fuzz::WriteFile(path, Fuzz::Bytes(data, size));
    std::string failure;
    bool taken = false;
    try {
        Engine::AssetDatabase::SetContentRoot(String(g_root));
        taken = true;
    } catch (const Engine::ContentException& e) {
        failure = e.what();
    }
    if (taken) {
        // Every entry was checked on the way in: its address finds it.
        const Engine::JsonValue listed = Engine::Json::Parse(Fuzz::Text(data, size).view());
        if (listed.contains("assets") && listed["assets"].is_array()) {
            for (const auto& entry : listed["assets"]) {
                if (!entry.is_object() || !entry.contains("address")) continue;
                const auto& address = entry["address"];
                if (!address.is_string()) continue;
                Fuzz::Check(Engine::AssetDatabase::FindEntry(String(address.get<std::string>())) != nullptr,
                            "a taken catalogue finds its assets by address", address.get<std::string>());
            }
        }
    } else {
        Fuzz::Check(Fuzz::Mentions(failure, path), "a catalogue error names the file", failure);
    }
    Engine::AssetDatabase::Clear();
    Engine::SceneManager::ClearRegistry();
    return 0;
}
