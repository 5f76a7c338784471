#pragma once
// KeSaveSystem: the studio's local save store. One JSON document per save in
// the save folder, named by the save's identifier.
//
// Index: identifiers, names and paths - metadata refresh - file layer - save
// layer (read, list, find by name, delete, write).
//
// Every task-returning operation does its work synchronously inside the call
// and returns a task that is already complete; a failure is stored in the task
// and raised where it is awaited, never at the call.
//
// Identifiers reach file paths, so every operation that builds a path from one
// (GetLocalSave, PersistSaveLocally, DeleteLocalSave, DoesLocalSaveExist)
// refuses an identifier holding '/', '\\' or NUL, or being "." or "..", with
// InvalidSaveIdException. Saves are written to a temporary file beside the
// target and renamed over it, so a failed write never destroys a save.
//
// A save type derives from KeSave, declares ENGINE_TYPE and registers its
// members (see KeSave.h); it needs a constructor without arguments to be read.
#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "kelmo/save/KeSave.h"
#include "kelmo/save/SaveExceptions.h"

namespace Kelmo::SaveSystem {

template <class T>
concept SaveType = std::derived_from<T, KeSave>;

namespace Detail {
// The registered type of T, refusing a save type that never declared its own.
template <SaveType T>
const Engine::TypeInfo& SaveTypeOf() {
    static_assert(Engine::Detail::HasOwnType<T>,
                  "a save type declares ENGINE_TYPE(Type, Base) and registers its members");
    return Engine::TypeOf<T>();
}

// Runs `work` now and hands back its outcome as a completed task.
template <class R, class F>
Engine::Task<R> Completed(F&& work) {
    try {
        if constexpr (std::is_void_v<R>) {
            work();
            return Engine::CompletedTask();
        } else {
            return Engine::FromResult<R>(work());
        }
    } catch (...) {
        return Engine::FromException<R>(std::current_exception());
    }
}

// The synchronous work behind the save layer; results point to `type`.
std::shared_ptr<void> ReadSave(const Engine::String& saveId, const Engine::TypeInfo& type);
std::vector<std::shared_ptr<void>> ReadAllSaves(const Engine::TypeInfo& type);
std::shared_ptr<void> ReadNewestSave(const Engine::TypeInfo& type);
// The document's top-level metadata.date when a quick look can tell it for
// sure (one top-level object, "metadata" and its "date" once each and
// unescaped, the date a plain integer); nothing otherwise.
std::optional<int64_t> ScanSaveDate(std::string_view text);
std::shared_ptr<void> FindSaveWithName(const Engine::String& name, const Engine::TypeInfo& type);
void WriteSave(const KeSave& save);
void DeleteSave(const Engine::String& saveId);
bool SaveExists(const Engine::String& saveId);
void RefreshMetadata(KeSave* save, const KeSave* previous);
const KeSaveMetadata& MetadataOf(const KeSave* save);

template <SaveType T>
std::shared_ptr<T> As(std::shared_ptr<void> made) {
    return std::static_pointer_cast<T>(std::move(made));
}
} // namespace Detail

class KeSaveSystem {
public:
    KeSaveSystem() = delete;

    // --- fixed texts ---

    // Between the unique part of an identifier and the sanitized name, and what
    // the first name pattern becomes.
    static constexpr std::string_view NameSeparator = "-";
    // Appended to the persistent data path; carries its own leading separator.
    static constexpr std::string_view SaveFolderPart = "/saves";
    static constexpr std::string_view PathSeparator = "/";
    static constexpr std::string_view FileExtension = ".json";
    // The file name used for a null identifier.
    static constexpr std::string_view NullSaveIdPlaceholder = "null";
    // The longest sanitized name, in UTF-16 code units.
    static constexpr int MaxSanitizedNameLength = 32;

    // --- identifiers, names and paths ---

    // A new random (version 4) UUID in lower-case hyphenated form.
    static Engine::String GenerateGuid();
    // The name as a file-name-safe tag: trimmed; runs of white space, '_' and
    // '-' become one NameSeparator; every character but ASCII letters, digits
    // and '-' removed; cut to 32 UTF-16 units; '-' trimmed from both ends;
    // lower case. A null name is an ArgumentNullException.
    static Engine::String GetSanitizedSaveName(const Engine::String& name);
    // The save folder: the persistent data path followed by SaveFolderPart.
    static Engine::String GetSaveDirectoryPath();
    // Folder + PathSeparator + identifier (or the placeholder for null) +
    // FileExtension, concatenated as they are.
    static Engine::String GetLocalSaveFilePath(const Engine::String& saveId);
    template <SaveType T>
    static Engine::String GetLocalSaveFilePath(const std::shared_ptr<T>& save) {
        return GetLocalSaveFilePath(Detail::MetadataOf(save.get()).saveId);
    }
    // The file name without folder and without its last extension.
    static Engine::String GetSaveIdFromFilePath(const Engine::String& path);
    // Whether an identifier can name a save file: not null, no '/', '\\' or
    // NUL, not "." or "..".
    static bool IsValidSaveId(const Engine::String& saveId);

    // --- metadata refresh ---

    // Refreshes save->metadata before a write: date now; a new saveId (a UUID,
    // plus the separator and the sanitized name when that is not empty); the
    // overwrite chain and count taken on from `previous` (may be null), else a
    // new chain; a lineage drawn when there is none. Each new identifier is a
    // separate UUID. A null save, or a save or previous without metadata, is a
    // NullReferenceException.
    template <SaveType T>
    static void UpdateSaveMetadata(const std::shared_ptr<T>& save, const std::type_identity_t<std::shared_ptr<T>>& previous) {
        Detail::RefreshMetadata(save.get(), previous.get());
    }

    // --- file layer ---

    // True when a file exists at the path; never fails.
    static Engine::Task<bool> DoesFileExist(const Engine::String& path);
    // The whole text (byte-order mark decides the encoding, UTF-8 without one).
    // FileNotFoundException / DirectoryNotFoundException when missing.
    static Engine::Task<Engine::String> ReadFile(const Engine::String& path);
    // Writes the text as UTF-8 without a mark through a temporary file renamed
    // over the target. DirectoryNotFoundException for a missing folder.
    static Engine::Task<> SaveFile(const Engine::String& path, const Engine::String& text);
    // A missing file is fine; a missing folder is DirectoryNotFoundException; a
    // folder at the path is UnauthorizedAccessException.
    static Engine::Task<> DeleteFile(const Engine::String& path);
    static Engine::Task<bool> DoesDirectoryExist(const Engine::String& path);
    // Creates the folder and missing parents; an existing folder is fine.
    static Engine::Task<> CreateDirectory(const Engine::String& path);
    // Full paths of the files directly in the folder, in the file system's order.
    static Engine::Task<std::vector<Engine::String>> GetAllFilePathsInDirectory(const Engine::String& path);
    static Engine::Task<> DeleteDirectory(const Engine::String& path, bool recursive);

    // --- save layer ---

    // Whether the file of the identifier exists; null tests the placeholder.
    static Engine::Task<bool> DoesLocalSaveExist(const Engine::String& saveId);
    template <SaveType T>
    static Engine::Task<bool> DoesLocalSaveExist(std::shared_ptr<T> save) {
        return Detail::Completed<bool>([&] { return Detail::SaveExists(Detail::MetadataOf(save.get()).saveId); });
    }

    // The save read from its file. InvalidSaveIdException (null or unusable
    // identifier), SaveDoesNotExistException (folder or file missing, with
    // different messages), MalformattedSaveException (not a save of type T);
    // other failures (access denied) as they are.
    template <SaveType T>
    static Engine::Task<std::shared_ptr<T>> GetLocalSave(const Engine::String& saveId) {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<std::shared_ptr<T>>([&] { return Detail::As<T>(Detail::ReadSave(saveId, type)); });
    }
    // A fresh copy of the stored save with save->metadata->saveId.
    template <SaveType T>
    static Engine::Task<std::shared_ptr<T>> GetLocalSave(std::shared_ptr<T> save) {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<std::shared_ptr<T>>(
            [&] { return Detail::As<T>(Detail::ReadSave(Detail::MetadataOf(save.get()).saveId, type)); });
    }

    // Every readable save in the folder, in listing order (unsorted). A save
    // that is malformatted, missing or denied is skipped with one warning
    // carrying the error's message; no folder gives an empty list.
    template <SaveType T>
    static Engine::Task<std::vector<std::shared_ptr<T>>> GetAllLocalSaves() {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<std::vector<std::shared_ptr<T>>>([&] {
            std::vector<std::shared_ptr<T>> saves;
            for (auto& made : Detail::ReadAllSaves(type)) saves.push_back(Detail::As<T>(std::move(made)));
            return saves;
        });
    }
    // The save GetAllLocalSaves would list with the greatest metadata date, the
    // later one in listing order among equal dates; null when none is
    // readable. Only each file's date is looked at, and only the winner is read
    // whole (a winner that does not read whole is warned about like the
    // listing does and the next one is tried), so a broken file that loses to a
    // newer save is not warned about.
    template <SaveType T>
    static Engine::Task<std::shared_ptr<T>> GetNewestLocalSave() {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<std::shared_ptr<T>>([&] { return Detail::As<T>(Detail::ReadNewestSave(type)); });
    }
    // The identifiers of every file in the folder (whatever its extension), in
    // listing order; no folder gives an empty list.
    static Engine::Task<std::vector<Engine::String>> GetAllLocalSaveIds();

    // The first save in listing order whose stored name is exactly `name`
    // (only files whose identifier ends with the sanitized name are read);
    // null when none, or when `name` is null.
    template <SaveType T>
    static Engine::Task<std::shared_ptr<T>> GetLocalSaveWithName(const Engine::String& name) {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<std::shared_ptr<T>>([&] { return Detail::As<T>(Detail::FindSaveWithName(name, type)); });
    }
    template <SaveType T>
    static Engine::Task<std::shared_ptr<T>> GetLocalSaveWithName(std::shared_ptr<T> save) {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<std::shared_ptr<T>>(
            [&] { return Detail::As<T>(Detail::FindSaveWithName(Detail::MetadataOf(save.get()).name, type)); });
    }
    template <SaveType T>
    static Engine::Task<bool> DoesLocalSaveExistWithName(const Engine::String& name) {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<bool>([&] { return Detail::FindSaveWithName(name, type) != nullptr; });
    }
    template <SaveType T>
    static Engine::Task<bool> DoesLocalSaveExistWithName(std::shared_ptr<T> save) {
        const Engine::TypeInfo& type = Detail::SaveTypeOf<T>();
        return Detail::Completed<bool>(
            [&] { return Detail::FindSaveWithName(Detail::MetadataOf(save.get()).name, type) != nullptr; });
    }

    // Removes the file of the identifier (null names the placeholder file); a
    // missing file or folder is success.
    template <SaveType T = KeSave>
    static Engine::Task<> DeleteLocalSave(const Engine::String& saveId) {
        return Detail::Completed<void>([&] { Detail::DeleteSave(saveId); });
    }
    template <SaveType T>
    static Engine::Task<> DeleteLocalSave(std::shared_ptr<T> save) {
        return Detail::Completed<void>([&] { Detail::DeleteSave(Detail::MetadataOf(save.get()).saveId); });
    }

    // Writes the whole save to its file, creating the save folder when needed
    // and replacing a save of the same identifier. A null identifier is an
    // InvalidSaveIdException before anything touches the disk.
    template <SaveType T>
    static Engine::Task<> PersistSaveLocally(std::shared_ptr<T> save) {
        Detail::SaveTypeOf<T>();
        return Detail::Completed<void>([&] {
            if (!save) throw Engine::NullReferenceException("The save to write is null.");
            Detail::WriteSave(*save);
        });
    }
};

} // namespace Kelmo::SaveSystem
