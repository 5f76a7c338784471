// The game's save records: the bytes of one input are the file of save "fuzz"
// in the save folder, read as the game's save (the DMSave record tree) through
// the studio save store, then handed to the save system's loader over the
// shipped content, as the loading scene does with the newest save.
//
// Holds for every input:
// - GetLocalSave gives a save with metadata or fails with
//   MalformattedSaveException naming the file; nothing else escapes; the
//   listing returns that save, or skips the file with exactly one warning;
// - a save that reads writes back to text that reads back to the same text;
// - the loader's check of the record tree passes or throws LoadException;
// - a load ends within a bounded number of frames: it succeeds with the
//   save's scene, or fails with LoadException (a broken tree, a battle save
//   without its battle state) or AssetLoadException (an address the content
//   lacks or holds as another kind); the loaded save becomes lastSave and is
//   only read (it writes the same text after the load); no coroutine frame
//   outlives play; the game state it rebuilt writes to a save (so the next
//   autosave works);
// - reading and loading leave the save folder exactly as it was.
//
// Reader files (scripts/fuzz reports their coverage): game/state/DMSave.cpp game/state/SaveSystemLoader.cpp kelmo/save/KeSaveStore.cpp kelmo/save/KeSaveSystem.cpp engine/json/FieldReader.cpp
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/json/JsonSerialization.h"
#include "game/core/AssetLoadException.h"
#include "game/core/SceneData.h"
#include "game/state/DMSave.h"
#include "game/state/LoadException.h"
#include "game/state/SaveSystem.h"
#include "kelmo/save/KeSaveSystem.h"
#include "support/FuzzSupport.h"
#include "support/SaveFuzz.h"

namespace {

using DM::DMSave;
using DM::SaveSystem;
using Engine::String;

// A load takes a few frames (each asset one); this bound only catches a hang.
constexpr int kFrameLimit = 120;

std::string Described(const std::exception_ptr& e) { return Engine::DescribeException(e).str(); }

// Whether the loader's own check passes; it may only refuse with LoadException.
bool PassesCheck(const DMSave& save) {
    try {
        SaveSystem::CheckSaveCanBeLoaded(&save);
        return true;
    } catch (const DM::LoadException& e) {
        Fuzz::Check(Fuzz::Mentions(e.what(), "The save cannot be loaded"), "a broken record tree says so", e.what());
        return false;
    }
}

// The game state a load rebuilt writes to a new save, as the next autosave does.
void WriteLoadedState() {
    auto written = std::make_shared<DMSave>();
    try {
        SaveSystem::I()->WriteGlobalGameDataToSave(written);
    } catch (const std::exception& e) {
        Fuzz::Broken("a loaded game state writes to a save", Engine::DescribeException(e).str());
    }
}

// Loads the save in a play of its own. `checked`: whether the record tree
// passed the check, without which the load fails at once.
void Load(const std::shared_ptr<DMSave>& save, bool checked) {
    const String before = Engine::JsonSerialization::ToJson(*save);
    Engine::PlayerLoop::BeginPlay();
    SaveSystem::lastSave = nullptr;
    {
        Engine::Task<SaveSystem::LoadResult> task = SaveSystem::I()->Load(save);
        for (int frame = 0; frame < kFrameLimit && !task.IsCompleted(); ++frame) Engine::PlayerLoop::RunFrame();
        Fuzz::Check(task.IsCompleted(), "a load ends within a bounded number of frames");
        Fuzz::Check(SaveSystem::lastSave == save, "the loaded save becomes lastSave");
        if (task.IsFaulted()) {
            try {
                std::rethrow_exception(task.Exception());
            } catch (const DM::LoadException&) {
            } catch (const DM::AssetLoadException&) {
                Fuzz::Check(checked, "a save that fails the check fails to load with LoadException");
            } catch (...) {
                Fuzz::Broken("a load fails only with LoadException or AssetLoadException", Described(task.Exception()));
            }
        } else {
            Fuzz::Check(checked, "a save that fails the check does not load");
            Fuzz::Check(task.IsCompletedSuccessfully(), "a load that ends without a failure succeeds");
            const SaveSystem::LoadResult result = task.Result();
            Fuzz::Check(result.first == save->state->scene, "a load hands back the save's scene");
            Fuzz::Check(result.second != nullptr, "a load hands back its scene data");
            WriteLoadedState();
        }
    }
    SaveSystem::lastSave = nullptr;
    Engine::PlayerLoop::StopPlay();
    Fuzz::Check(Engine::Async::LiveFrameCount() == 0, "no coroutine frame of a load outlives play");
    Fuzz::Check(Engine::JsonSerialization::ToJson(*save) == before, "a load only reads the save",
                before.str() + "\n*** became\n" + Engine::JsonSerialization::ToJson(*save).str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::UseScratchSaveFolder();
    Engine::AssetDatabase::SetContentRoot(String(DM_CONTENT_DIR));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Fuzz::SaveFolder() + "/fuzz.json";
    Fuzz::WriteFile(path, Fuzz::Bytes(data, size));
    const Fuzz::FolderState before = Fuzz::Snapshot(Fuzz::SaveFolder());
    Fuzz::Log().clear();

    std::shared_ptr<DMSave> save = Fuzz::ReadLocalSave<DMSave>(path);
    Fuzz::CheckListing<DMSave>(save != nullptr);

    if (save) {
        Fuzz::CheckWritesBack(*save);
        Load(save, PassesCheck(*save));
    }
    Fuzz::Check(Fuzz::Snapshot(Fuzz::SaveFolder()) == before, "reading and loading a save leave the save folder untouched");
    return 0;
}
