// The studio save store reading a save file: the bytes of one input are the
// file of save "fuzz" in the save folder, read as a save type that has a member
// of every field kind the save records use.
//
// Holds for every input:
// - GetLocalSave gives a save with metadata or fails with
//   MalformattedSaveException naming the file; nothing else escapes;
// - the listing returns that save, or skips the file with exactly one warning;
// - reading leaves the save folder exactly as it was (nothing written, renamed
//   or deleted);
// - a save that reads writes back to text that reads back to the same text.
//
// Reader files (scripts/fuzz reports their coverage): kelmo/save/KeSaveStore.cpp kelmo/save/KeSaveSystem.cpp engine/json/FieldReader.cpp engine/json/Json.cpp engine/io/Encoding.cpp
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/json/JsonSerialization.h"
#include "kelmo/save/KeSaveSystem.h"
#include "support/FuzzSupport.h"
#include "support/SaveFuzz.h"

namespace FuzzSaves {

using Engine::String;

enum class Phase : int32_t { None = 0, Battle = 3, Results = 7 };

// A record held by pointer, so a document may name a derived type in "$type".
class Item {
    ENGINE_TYPE(Item, void)
public:
    virtual ~Item() = default;
    String id;
    int32_t count = 0;
    float weight = 0.0f;
    bool active = false;
    Phase phase = Phase::None;
    std::vector<int32_t> marks;
    // Records nest: the reader's depth limit, not the stack, ends a deep document.
    std::vector<std::shared_ptr<Item>> children;
};

class Relic : public Item {
    ENGINE_TYPE(Relic, Item)
public:
    int64_t found = 0;
    Engine::Color tint;
    Engine::Vector2 at;
};

// A record held by value.
class Place {
    ENGINE_TYPE(Place, void)
public:
    String name;
    Engine::Vector3 position;
    Engine::Quaternion facing;
    Engine::Rect area;
};

class FuzzSave : public Kelmo::SaveSystem::KeSave {
    ENGINE_TYPE(FuzzSave, Kelmo::SaveSystem::KeSave)
public:
    int32_t level = 0;
    int64_t ticks = 0;
    uint64_t checksum = 0;
    int16_t small = 0;
    uint8_t tiny = 0;
    char16_t glyph = u'a';
    double ratio = 0.0;
    String title;
    std::vector<String> tags;
    std::vector<bool> flags;
    std::vector<std::shared_ptr<Item>> items;
    std::shared_ptr<Item> selected;
    Place home;
    std::vector<Place> visited;
    Engine::Dictionary<String, int32_t> counters;
    Engine::Dictionary<int32_t, std::shared_ptr<Item>> byNumber;
    std::shared_ptr<std::vector<int32_t>> optionalList;
};

ENGINE_DEFINE_TYPE(Item, "Fuzz") {
    type.Field("id", &Item::id);
    type.Field("count", &Item::count);
    type.Field("weight", &Item::weight);
    type.Field("active", &Item::active);
    type.Field("phase", &Item::phase);
    type.Field("marks", &Item::marks);
    type.Field("children", &Item::children);
}
ENGINE_DEFINE_TYPE(Relic, "Fuzz") {
    type.Field("found", &Relic::found);
    type.Field("tint", &Relic::tint);
    type.Field("at", &Relic::at);
}
ENGINE_DEFINE_TYPE(Place, "Fuzz") {
    type.Field("name", &Place::name);
    type.Field("position", &Place::position);
    type.Field("facing", &Place::facing);
    type.Field("area", &Place::area);
}
ENGINE_DEFINE_TYPE(FuzzSave, "Fuzz") {
    type.Field("level", &FuzzSave::level);
    type.Field("ticks", &FuzzSave::ticks);
    type.Field("checksum", &FuzzSave::checksum);
    type.Field("small", &FuzzSave::small);
    type.Field("tiny", &FuzzSave::tiny);
    type.Field("glyph", &FuzzSave::glyph);
    type.Field("ratio", &FuzzSave::ratio);
    type.Field("title", &FuzzSave::title);
    type.Field("tags", &FuzzSave::tags);
    type.Field("flags", &FuzzSave::flags);
    type.Field("items", &FuzzSave::items);
    type.Field("selected", &FuzzSave::selected);
    type.Field("home", &FuzzSave::home);
    type.Field("visited", &FuzzSave::visited);
    type.Field("counters", &FuzzSave::counters);
    type.Field("byNumber", &FuzzSave::byNumber);
    type.Field("optionalList", &FuzzSave::optionalList);
}

} // namespace FuzzSaves

using FuzzSaves::FuzzSave;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::UseScratchSaveFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Fuzz::SaveFolder() + "/fuzz.json";
    Fuzz::WriteFile(path, Fuzz::Bytes(data, size));
    const Fuzz::FolderState before = Fuzz::Snapshot(Fuzz::SaveFolder());
    Fuzz::Log().clear();

    std::shared_ptr<FuzzSave> save = Fuzz::ReadLocalSave<FuzzSave>(path);
    Fuzz::CheckListing<FuzzSave>(save != nullptr);
    Fuzz::Check(Fuzz::Snapshot(Fuzz::SaveFolder()) == before, "reading a save leaves the save folder untouched");
    if (save) Fuzz::CheckWritesBack(*save);
    return 0;
}
