// The file layer and the save layer of the save store.
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/IOExceptions.h"
#include "engine/io/Path.h"
#include "engine/json/Json.h"
#include "engine/json/JsonSerialization.h"
#include "engine/text/Text.h"
#include "kelmo/save/KeSaveSystem.h"

namespace Kelmo::SaveSystem {

using Engine::String;
using Engine::Task;

// --- file layer ---

Task<bool> KeSaveSystem::DoesFileExist(const String& path) {
    return Detail::Completed<bool>([&] { return Engine::File::Exists(path); });
}

Task<String> KeSaveSystem::ReadFile(const String& path) {
    return Detail::Completed<String>([&] { return Engine::File::ReadAllText(path); });
}

Task<> KeSaveSystem::SaveFile(const String& path, const String& text) {
    return Detail::Completed<void>([&] { Engine::File::WriteAllTextAtomic(path, text); });
}

Task<> KeSaveSystem::DeleteFile(const String& path) {
    return Detail::Completed<void>([&] { Engine::File::Delete(path); });
}

Task<bool> KeSaveSystem::DoesDirectoryExist(const String& path) {
    return Detail::Completed<bool>([&] { return Engine::Directory::Exists(path); });
}

Task<> KeSaveSystem::CreateDirectory(const String& path) {
    return Detail::Completed<void>([&] { Engine::Directory::CreateDirectory(path); });
}

Task<std::vector<String>> KeSaveSystem::GetAllFilePathsInDirectory(const String& path) {
    return Detail::Completed<std::vector<String>>([&] { return Engine::Directory::GetFiles(path); });
}

Task<> KeSaveSystem::DeleteDirectory(const String& path, bool recursive) {
    return Detail::Completed<void>([&] { Engine::Directory::Delete(path, recursive); });
}

// --- save layer ---

namespace {

// The path of an identifier, refusing one that could leave the save folder or
// name no file. A null identifier names the placeholder file when `nullMessage`
// is null, else it is refused with that message.
String PathOfId(const String& saveId, const char* nullMessage) {
    if (saveId.IsNull()) {
        if (nullMessage) throw InvalidSaveIdException(nullMessage);
    } else if (!KeSaveSystem::IsValidSaveId(saveId)) {
        throw InvalidSaveIdException("The save identifier '" + saveId +
                                     "' cannot name a save file: it holds a path separator or NUL, or is '.' or '..'.");
    }
    return KeSaveSystem::GetLocalSaveFilePath(saveId);
}

String MalformattedMessage(const String& path) { return "The save file '" + path + "' does not hold a readable save."; }

std::vector<String> ListSaveIds() {
    std::vector<String> paths;
    try {
        paths = Engine::Directory::GetFiles(KeSaveSystem::GetSaveDirectoryPath());
    } catch (const Engine::DirectoryNotFoundException&) {
        return {};
    }
    std::vector<String> ids;
    ids.reserve(paths.size());
    for (const String& path : paths) ids.push_back(KeSaveSystem::GetSaveIdFromFilePath(path));
    return ids;
}

// Reads the save of `id` for a listing or a search: the failures that make one
// file unusable are warned about (their message as the text) and give null.
std::shared_ptr<void> ReadOrWarn(const String& id, const Engine::TypeInfo& type) {
    try {
        return Detail::ReadSave(id, type);
    } catch (const MalformattedSaveException& e) {
        Engine::Debug::LogWarning(e.Message());
    } catch (const SaveDoesNotExistException& e) {
        Engine::Debug::LogWarning(e.Message());
    } catch (const Engine::UnauthorizedAccessException& e) {
        Engine::Debug::LogWarning(e.Message());
    } catch (const InvalidSaveIdException& e) {
        // A file name this platform allows but that could not name a save elsewhere.
        Engine::Debug::LogWarning(e.Message());
    }
    return nullptr;
}

const KeSaveMetadata& LoadedMetadata(const std::shared_ptr<void>& made, const Engine::TypeInfo& type) {
    auto* save = static_cast<KeSave*>(type.Upcast(made.get(), Engine::TypeOf<KeSave>()));
    return *save->metadata;
}

} // namespace

Task<bool> KeSaveSystem::DoesLocalSaveExist(const String& saveId) {
    return Detail::Completed<bool>([&] { return Detail::SaveExists(saveId); });
}

Task<std::vector<String>> KeSaveSystem::GetAllLocalSaveIds() {
    return Detail::Completed<std::vector<String>>([] { return ListSaveIds(); });
}

namespace Detail {

bool SaveExists(const String& saveId) { return Engine::File::Exists(PathOfId(saveId, nullptr)); }

std::shared_ptr<void> ReadSave(const String& saveId, const Engine::TypeInfo& type) {
    const String path = PathOfId(saveId, "A save cannot be read with a null save identifier.");
    if (!Engine::Directory::Exists(KeSaveSystem::GetSaveDirectoryPath())) {
        throw SaveDoesNotExistException("There is no save folder for the save file '" + path + "'.");
    }
    String text;
    try {
        text = Engine::File::ReadAllText(path);
    } catch (const Engine::FileNotFoundException&) {
        throw SaveDoesNotExistException("There is no save file '" + path + "'.");
    } catch (const Engine::DirectoryNotFoundException&) {
        throw SaveDoesNotExistException("There is no save folder for the save file '" + path + "'.");
    }
    if (!type.CanCreate()) throw MalformattedSaveException(MalformattedMessage(path));
    std::shared_ptr<void> made;
    try {
        made = Engine::JsonSerialization::FromJson(text, type);
    } catch (const Engine::JsonException&) {
        throw MalformattedSaveException(MalformattedMessage(path));
    }
    // A save never lacks its metadata; a document that clears it is not a save.
    auto* save = static_cast<KeSave*>(type.Upcast(made.get(), Engine::TypeOf<KeSave>()));
    if (!save || !save->metadata) throw MalformattedSaveException(MalformattedMessage(path));
    return made;
}

std::vector<std::shared_ptr<void>> ReadAllSaves(const Engine::TypeInfo& type) {
    std::vector<std::shared_ptr<void>> saves;
    for (const String& id : ListSaveIds()) {
        if (auto made = ReadOrWarn(id, type)) saves.push_back(std::move(made));
    }
    return saves;
}

std::shared_ptr<void> FindSaveWithName(const String& name, const Engine::TypeInfo& type) {
    if (name.IsNull()) return nullptr;
    const String tag = KeSaveSystem::GetSanitizedSaveName(name);
    for (const String& id : ListSaveIds()) {
        if (!Engine::EndsWith(id, tag)) continue;
        auto made = ReadOrWarn(id, type);
        if (made && Engine::Equals(LoadedMetadata(made, type).name, name, Engine::StringComparison::Ordinal)) return made;
    }
    return nullptr;
}

void DeleteSave(const String& saveId) {
    const String path = PathOfId(saveId, nullptr);
    try {
        Engine::File::Delete(path);
    } catch (const Engine::DirectoryNotFoundException&) {
        // No save folder: nothing to delete.
    }
}

void WriteSave(const KeSave& save) {
    const KeSaveMetadata& metadata = MetadataOf(&save);
    const String path = PathOfId(metadata.saveId, "A save cannot be written with a null save identifier.");
    // Serialized before the folder is made, so a save that cannot be written leaves nothing behind.
    const String json = Engine::JsonSerialization::ToJson(save);
    const String folder = KeSaveSystem::GetSaveDirectoryPath();
    if (!Engine::Directory::Exists(folder)) Engine::Directory::CreateDirectory(folder);
    Engine::File::WriteAllTextAtomic(path, json);
}

} // namespace Detail

} // namespace Kelmo::SaveSystem
