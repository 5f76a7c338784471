// Identifiers, names, paths and the metadata refresh of the save store.
#include "kelmo/save/KeSaveSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/io/DateTime.h"
#include "engine/io/Guid.h"
#include "engine/io/Path.h"
#include "engine/text/Char.h"
#include "engine/text/Text.h"
#include "engine/text/Utf16.h"

namespace Kelmo::SaveSystem {

using Engine::String;

namespace {

// First name pattern: one run of white space, '_' or '-'.
bool IsSeparatorRunUnit(char16_t c) { return Engine::Char::IsWhiteSpace(c) || c == u'_' || c == u'-'; }

// Second name pattern removes everything but these: the characters every file
// system takes in a name and that never change under a file system's
// normalisation (so a listed file name is exactly the identifier written).
bool IsKeptUnit(char16_t c) {
    // '_' is absent because GetSanitizedSaveName has already turned it into NameSeparator; '-'
    // must stay, or the joined words would run together.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

} // namespace

String KeSaveSystem::GenerateGuid() { return Engine::Guid::NewGuid().ToString(); }

String KeSaveSystem::GetSanitizedSaveName(const String& name) {
    if (name.IsNull()) throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'name')");
    const std::u16string trimmed = Engine::ToUtf16(Engine::Trim(name).view());

    const std::u16string separator = Engine::ToUtf16(NameSeparator);
    std::u16string joined;
    for (std::size_t i = 0; i < trimmed.size();) {
        // Each run becomes one separator: "My  Save_-01" is joined as "My-Save-01".
        if (IsSeparatorRunUnit(trimmed[i])) {
            while (i < trimmed.size() && IsSeparatorRunUnit(trimmed[i])) ++i;
            joined += separator;
        } else {
            joined.push_back(trimmed[i++]);
        }
    }

    std::u16string kept;
    // Filtering comes after joining and runs are not collapsed again, so "a & b" becomes "a-&-b"
    // and then "a--b".
    std::copy_if(joined.begin(), joined.end(), std::back_inserter(kept), IsKeptUnit);

    // Only ASCII is left by now, so the cut cannot split a surrogate pair. It must come before the
    // trim: 31 letters followed by "-x" are cut to end in '-', and the trim then leaves 31.
    if (kept.size() > static_cast<std::size_t>(MaxSanitizedNameLength)) kept.resize(MaxSanitizedNameLength);
    return Engine::ToLower(Engine::Trim(Engine::FromUtf16(kept), u"-"));
}

String KeSaveSystem::GetSaveDirectoryPath() { return Engine::Application::persistentDataPath() + String(SaveFolderPart); }

String KeSaveSystem::GetLocalSaveFilePath(const String& saveId) {
    return GetSaveDirectoryPath() + String(PathSeparator) + (saveId.IsNull() ? String(NullSaveIdPlaceholder) : saveId) +
           String(FileExtension);
}

String KeSaveSystem::GetSaveIdFromFilePath(const String& path) { return Engine::Path::GetFileNameWithoutExtension(path); }

bool KeSaveSystem::IsValidSaveId(const String& saveId) {
    if (saveId.IsNull()) return false;
    const std::string_view id = saveId.view();
    if (id == "." || id == "..") return false;
    // The length 3 is given because a view built from the bare literal would stop at the NUL and
    // not test for it. An empty identifier passes.
    return id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

namespace Detail {

const KeSaveMetadata& MetadataOf(const KeSave* save) {
    if (!save) throw Engine::NullReferenceException("The save is null.");
    if (!save->metadata) throw Engine::NullReferenceException("The save has no metadata.");
    return *save->metadata;
}

void RefreshMetadata(KeSave* save, const KeSave* previous) {
    // Both checks run for their exceptions before anything is changed, so a refused call leaves
    // the save's metadata as it was.
    MetadataOf(save);
    if (previous) MetadataOf(previous);
    KeSaveMetadata& m = *save->metadata;

    m.date = Engine::DateTime::Now().Ticks();
    m.saveId = KeSaveSystem::GenerateGuid();
    if (!m.name.IsNull()) {
        const String tag = KeSaveSystem::GetSanitizedSaveName(m.name);
        // "My Save" gives the UUID followed by "-my-save"; a name such as "!!!" has an empty tag
        // and leaves the bare UUID.
        if (!tag.empty()) m.saveId = m.saveId + String(KeSaveSystem::NameSeparator) + tag;
    }
    if (previous) {
        m.overwriteId = previous->metadata->overwriteId;
        // Counting on from the larger of the two keeps the count from falling back: 2 here and 5
        // in previous give 6.
        m.saveCount = std::max(m.saveCount, previous->metadata->saveCount) + 1;
    } else {
        m.overwriteId = KeSaveSystem::GenerateGuid();
        m.saveCount = m.saveCount + 1;
    }
    // An empty identifier ties nothing together: treat it as missing.
    if (String::IsNullOrEmpty(m.overwriteId)) m.overwriteId = KeSaveSystem::GenerateGuid();
    // The lineage is not read from previous: a save keeps the one it already carries.
    if (String::IsNullOrEmpty(m.lineageId)) m.lineageId = KeSaveSystem::GenerateGuid();
}

} // namespace Detail

} // namespace Kelmo::SaveSystem
