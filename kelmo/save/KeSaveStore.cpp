// The file layer and the save layer of the save store.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/FileReader.h"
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

// A quick forward pass over a JSON document that looks only for the top-level
// "metadata" object's "date". It skips every other value without building
// anything; whatever it is not sure of ends it with nothing, and the caller
// reads the file whole instead.
class DateScan {
public:
    explicit DateScan(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<int64_t> Run() {
        Space();
        if (!Eat('{')) return std::nullopt;
        std::optional<int64_t> date;
        bool sawMetadata = false;
        Space();
        if (Eat('}')) return std::nullopt;
        while (true) {
            std::string_view key;
            if (!Key(key)) return std::nullopt;
            if (key == "metadata") {
                if (sawMetadata) return std::nullopt;
                sawMetadata = true;
                if (!Metadata(date)) return std::nullopt;
            } else if (!SkipValue()) {
                return std::nullopt;
            }
            Space();
            if (Eat(',')) {
                Space();
                continue;
            }
            if (Eat('}')) break;
            return std::nullopt;
        }
        Space();
        if (p_ != end_) return std::nullopt;
        return date;
    }

private:
    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Eat(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // A member name without escapes (an escaped one could spell anything),
    // then the colon.
    bool Key(std::string_view& key) {
        if (!Eat('"')) return false;
        const char* start = p_;
        const char* close = static_cast<const char*>(std::memchr(p_, '"', static_cast<std::size_t>(end_ - p_)));
        if (!close || std::memchr(start, '\\', static_cast<std::size_t>(close - start))) return false;
        key = std::string_view(start, static_cast<std::size_t>(close - start));
        p_ = close + 1;
        Space();
        if (!Eat(':')) return false;
        Space();
        return true;
    }
    // After the opening quote: to just past the closing one.
    bool SkipString() {
        while (true) {
            const char* close = static_cast<const char*>(std::memchr(p_, '"', static_cast<std::size_t>(end_ - p_)));
            if (!close) return false;
            std::size_t slashes = 0;
            for (const char* q = close; q != p_ && q[-1] == '\\'; --q) ++slashes;
            p_ = close + 1;
            if (slashes % 2 == 0) return true;
        }
    }
    bool SkipValue() {
        if (p_ == end_) return false;
        if (*p_ == '"') {
            ++p_;
            return SkipString();
        }
        if (*p_ == '{' || *p_ == '[') {
            // Only quotes and brackets matter inside: jump from one to the next.
            static constexpr auto kMarks = [] {
                std::array<bool, 256> marks{};
                for (unsigned char c : {'"', '{', '[', '}', ']'}) marks[c] = true;
                return marks;
            }();
            int depth = 0;
            while (p_ != end_) {
                const char c = *p_++;
                if (c == '"') {
                    if (!SkipString()) return false;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) return true;
                }
                while (p_ != end_ && !kMarks[static_cast<unsigned char>(*p_)]) ++p_;
            }
            return false;
        }
        // A number or a literal.
        const char* start = p_;
        while (p_ != end_ && (std::isalnum(static_cast<unsigned char>(*p_)) || *p_ == '-' || *p_ == '+' || *p_ == '.'))
            ++p_;
        return p_ != start;
    }
    bool Metadata(std::optional<int64_t>& date) {
        if (!Eat('{')) return false;
        Space();
        if (Eat('}')) return true;
        while (true) {
            std::string_view key;
            if (!Key(key)) return false;
            if (key == "date") {
                if (date) return false;
                date = Integer();
                if (!date) return false;
            } else if (!SkipValue()) {
                return false;
            }
            Space();
            if (Eat(',')) {
                Space();
                continue;
            }
            return Eat('}');
        }
    }
    // A plain JSON integer that fits 64 bits; anything else (a fraction, an
    // exponent, a leading zero) is left to the full reader.
    std::optional<int64_t> Integer() {
        const bool negative = Eat('-');
        const char* start = p_;
        uint64_t magnitude = 0;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            const auto digit = static_cast<uint64_t>(*p_ - '0');
            if (magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
            magnitude = magnitude * 10 + digit;
            ++p_;
        }
        const std::size_t digits = static_cast<std::size_t>(p_ - start);
        if (digits == 0 || (digits > 1 && *start == '0')) return std::nullopt;
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return std::nullopt;
        if (negative) {
            if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return std::nullopt;
            return static_cast<int64_t>(0 - magnitude);
        }
        if (magnitude > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(magnitude);
    }

    const char* p_;
    const char* end_;
};

// The date of the save file of `id` from a quick look, or nothing when the
// file must be read whole to tell (it may not even be a save).
std::optional<int64_t> PeekSaveDate(const String& id, Engine::FileReader& reader) {
    try {
        if (id.IsNull() || !KeSaveSystem::IsValidSaveId(id)) return std::nullopt;
        std::string_view text;
        if (!reader.Read(KeSaveSystem::GetLocalSaveFilePath(id), text)) return std::nullopt;
        // Only UTF-8 is looked at; a UTF-8 mark is what the decoder drops too.
        if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        else if (!text.empty() && (static_cast<unsigned char>(text[0]) >= 0xFE || text[0] == '\0')) return std::nullopt;
        return Detail::ScanSaveDate(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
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

std::optional<int64_t> ScanSaveDate(std::string_view text) { return DateScan(text).Run(); }

std::shared_ptr<void> ReadNewestSave(const Engine::TypeInfo& type) {
    struct Candidate {
        int64_t date;
        std::size_t position;  // in the listing
        String id;
        std::shared_ptr<void> read;  // when it had to be read whole already
    };
    const std::vector<String> ids = ListSaveIds();
    std::vector<Candidate> candidates;
    candidates.reserve(ids.size());
    Engine::FileReader reader;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (std::optional<int64_t> date = PeekSaveDate(ids[i], reader)) {
            candidates.push_back({*date, i, ids[i], nullptr});
        } else if (auto made = ReadOrWarn(ids[i], type)) {
            const int64_t read = LoadedMetadata(made, type).date;
            candidates.push_back({read, i, ids[i], std::move(made)});
        }
    }
    // Newest first; among equal dates the later file, as a walk of the listing
    // that keeps the greatest date and gives ties to the later save would.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.date != b.date ? a.date > b.date : a.position > b.position;
    });
    for (Candidate& candidate : candidates) {
        if (candidate.read) return candidate.read;
        auto made = ReadOrWarn(candidate.id, type);
        if (!made) continue;
        if (LoadedMetadata(made, type).date == candidate.date) return made;
        // The quick look and the reader disagree: trust the reader, for every file.
        std::shared_ptr<void> newest;
        for (auto& save : ReadAllSaves(type)) {
            if (!newest || !(LoadedMetadata(newest, type).date > LoadedMetadata(save, type).date)) newest = save;
        }
        return newest;
    }
    return nullptr;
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
