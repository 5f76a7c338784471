// Writing and reading a save-like record tree of 1,000 entries through the
// type registry's member tables (the JSON text included).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/json/JsonSerialization.h"

using namespace Engine;

namespace {

// Covers text, integer, float, flag, list and a nested struct, so one entry takes the serializer
// through several kinds of value.
struct BenchEntry {
    ENGINE_TYPE(BenchEntry, void)
    String id;
    int32_t level = 0;
    float weight = 0.0f;
    bool active = false;
    std::vector<int32_t> marks;
    Color tint;
    String note;
};

struct BenchSave {
    ENGINE_TYPE(BenchSave, void)
    String name;
    int64_t date = 0;
    std::vector<std::shared_ptr<BenchEntry>> entries;
};

// The serializer sees a member only through its line here, so a new member needs one to count in
// either benchmark.
ENGINE_DEFINE_TYPE(BenchEntry, "Bench") {
    type.Field("id", &BenchEntry::id);
    type.Field("level", &BenchEntry::level);
    type.Field("weight", &BenchEntry::weight);
    type.Field("active", &BenchEntry::active);
    type.Field("marks", &BenchEntry::marks);
    type.Field("tint", &BenchEntry::tint);
    type.Field("note", &BenchEntry::note);
}
ENGINE_DEFINE_TYPE(BenchSave, "Bench") {
    type.Field("name", &BenchSave::name);
    type.Field("date", &BenchSave::date);
    type.Field("entries", &BenchSave::entries);
}

// The result depends on count alone, so writing and reading measure the same text. Entry 9, for
// example, has level 9, weight about 0.9, active false, marks 9, 10, 11 and blue 2/7; note stays
// empty.
BenchSave MakeSave(int count) {
    BenchSave save;
    save.name = "Bench save";
    // Too large for 32 bits, so the value needs the full int64_t path.
    save.date = 638400000000000000;
    for (int i = 0; i < count; ++i) {
        auto e = std::make_shared<BenchEntry>();
        e->id = "entry-" + std::to_string(i);
        e->level = i;
        e->weight = static_cast<float>(i) * 0.1f;
        e->active = i % 2 == 0;
        e->marks = {i, i + 1, i + 2};
        e->tint = Color(0.25f, 0.5f, static_cast<float>(i % 7) / 7.0f, 1.0f);
        save.entries.push_back(std::move(e));
    }
    return save;
}

void BM_WriteRecordTree(benchmark::State& state) {
    const BenchSave save = MakeSave(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        String json = JsonSerialization::ToJson(save);
        // Kept outside the loop because the text dies with each pass; the save is const, so the
        // last size holds for every pass.
        bytes = json.size();
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteRecordTree)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadRecordTree(benchmark::State& state) {
    // The text is made once before timing starts, and the save it came from is already gone when
    // reading begins.
    const String json = JsonSerialization::ToJson(MakeSave(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::shared_ptr<BenchSave> save = JsonSerialization::FromJson<BenchSave>(json);
        benchmark::DoNotOptimize(save->entries.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(json.size()) * state.iterations());
}
BENCHMARK(BM_ReadRecordTree)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
