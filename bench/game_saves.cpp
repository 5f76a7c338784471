// Costs of the save folder as the loading scene and the autosaves meet it:
// finding the newest of 1, 10 and 100 saves (a quick look at every file's
// date, the winner read whole), with the first way as the baseline (every
// file read whole, then the greatest date); and the two halves of an
// autosave's write: the record tree to JSON, and the durable write (a
// temporary file, flushed to the disk, renamed into place).
//
// The saves are the authored new game's record with their own identifiers
// and dates, a few of them equal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/io/File.h"
#include "engine/json/Json.h"
#include "engine/json/JsonSerialization.h"
#include "game/state/DMSave.h"
#include "kelmo/save/KeSaveSystem.h"

namespace {

using Kelmo::SaveSystem::KeSaveSystem;

// A save folder of its own with `count` saves of the new game's record.
class SaveFolder {
public:
    explicit SaveFolder(int count) {
        root_ = std::filesystem::temp_directory_path() / ("dunmarrow-bench-saves-" + std::to_string(count));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Engine::Application::persistentDataPath(Engine::String(root_.string()));
        std::ifstream file(std::string(DM_CONTENT_DIR) + "/data/saves/NewGame.json");
        std::stringstream text;
        text << file.rdbuf();
        const Engine::JsonValue asset = Engine::Json::Parse(text.str());
        record_ = Engine::JsonSerialization::FromJson<DM::DMSave>(Engine::String(asset.at("save").dump()));
        for (int i = 0; i < count; ++i) {
            KeSaveSystem::UpdateSaveMetadata(record_, nullptr);
            // Dates in no order, every seventh one equal to another.
            record_->metadata->date = 638000000000000000LL + (i % 7 == 6 ? 1 : (i * 7919) % 1000);
            Engine::Task<> written = KeSaveSystem::PersistSaveLocally(record_);
            if (!written.IsCompletedSuccessfully()) throw std::runtime_error("a bench save could not be written");
        }
    }
    ~SaveFolder() { std::filesystem::remove_all(root_); }

    const std::shared_ptr<DM::DMSave>& record() const { return record_; }
    std::filesystem::path root() const { return root_; }

private:
    std::filesystem::path root_;
    std::shared_ptr<DM::DMSave> record_;
};

void BM_NewestSave(benchmark::State& state) {
    SaveFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::shared_ptr<DM::DMSave> newest = KeSaveSystem::GetNewestLocalSave<DM::DMSave>().Result();
        benchmark::DoNotOptimize(newest);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewestSave)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_NewestSave_Baseline(benchmark::State& state) {
    SaveFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto saves = KeSaveSystem::GetAllLocalSaves<DM::DMSave>().Result();
        std::shared_ptr<DM::DMSave> newest = saves.front();
        for (const auto& save : saves)
            if (!(newest->metadata->date > save->metadata->date)) newest = save;
        benchmark::DoNotOptimize(newest);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewestSave_Baseline)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SaveToJson(benchmark::State& state) {
    SaveFolder folder(1);
    for (auto _ : state) {
        Engine::String json = Engine::JsonSerialization::ToJson(*folder.record());
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_SaveToJson)->Unit(benchmark::kMicrosecond);

void BM_DurableWrite(benchmark::State& state) {
    SaveFolder folder(1);
    const Engine::String json = Engine::JsonSerialization::ToJson(*folder.record());
    const Engine::String path((folder.root() / "durable.json").string());
    for (auto _ : state) Engine::File::WriteAllTextAtomic(path, json);
}
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace
