#pragma once
// Data assets made in code and entered in the content catalogue under their
// addresses, so that the asset manager loads them (every load yields the same
// object), with the three dialogue databases a game-state reset loads; and a
// snapshot of a folder's files, to show that loading changes none.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueManager.h"

namespace StateTests {

class CodeCatalogue {
public:
    // An empty catalogue but for the dialogue databases (without stories).
    void Reset() {
        Engine::AssetDatabase::Clear();
        held_.clear();
        AddText(DM::DialogueManager::StoryDatabaseAddress, "{\"stories\": {}}");
        AddText(DM::DialogueManager::GameStateEventDatabaseAddress, "{\"events\": []}");
        AddText(DM::DialogueManager::ScriptDatabaseAddress, "{\"scripts\": {}}");
    }

    // A data asset named `name` carrying `address`, loadable by that address.
    template <class T>
    Engine::Ref<T> Add(const char* name, const std::string& address, std::vector<Engine::String> labels = {}) {
        std::shared_ptr<T> made = Engine::ScriptableObject::CreateInstance<T>();
        made->name(name);
        if constexpr (requires { made->address(Engine::String()); }) made->address(Engine::String(address));
        held_.push_back(made);
        Engine::CatalogueEntry entry;
        entry.address = Engine::String(address);
        entry.labels = std::move(labels);
        entry.type = Engine::TypeOf<T>().FullName();
        entry.factory = [made] { return std::shared_ptr<Engine::Object>(made); };
        Engine::AssetDatabase::AddAsset(entry);
        return Engine::Ref<T>(made);
    }

private:
    static void AddText(const char* address, const char* text) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = Engine::TypeOf<Engine::TextAsset>().FullName();
        const std::string content = text;
        entry.factory = [content] {
            return std::shared_ptr<Engine::Object>(std::make_shared<Engine::TextAsset>(Engine::String(content)));
        };
        Engine::AssetDatabase::AddAsset(entry);
    }

    std::vector<std::shared_ptr<Engine::Object>> held_;
};

// Every file under `folder` (relative path -> bytes and write time).
struct FolderSnapshot {
    struct File {
        std::string bytes;
        std::filesystem::file_time_type written;
        bool operator==(const File&) const = default;
    };
    std::map<std::string, File> files;

    static FolderSnapshot Of(const std::string& folder) {
        FolderSnapshot snapshot;
        if (!std::filesystem::exists(folder)) return snapshot;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            snapshot.files[std::filesystem::relative(entry.path(), folder).string()] =
                File{bytes.str(), entry.last_write_time()};
        }
        return snapshot;
    }
    bool operator==(const FolderSnapshot&) const = default;
};

} // namespace StateTests
