// Loading a prefab document of 500 objects: building the inert tree from its
// text, and the whole asset load through Addressables (file read, parse,
// build, completion at loop step 11, release); reading the shipped catalogue
// (every entry checked, its file's path inside the content root included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DocumentReader.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace {

// Mixes two plain numbers with two references, so building a document also has to resolve links
// between objects.
class BenchPart : public MonoBehaviour {
    ENGINE_TYPE(BenchPart, MonoBehaviour)
public:
    float speed = 0.0f;
    int32_t index = 0;
    Ref<BenchPart> next;
    Ref<Transform> anchor;
};
// These names must equal the keys MakeDocument writes, and "Bench" with the class name must equal
// its "Bench.BenchPart" type string. Change both sides together.
ENGINE_DEFINE_TYPE(BenchPart, "Bench") {
    type.Field("speed", &BenchPart::speed);
    type.Field("index", &BenchPart::index);
    type.Field("next", &BenchPart::next);
    type.Field("anchor", &BenchPart::anchor);
}

// A root with `count - 1` objects below it, ten children per object; each
// part refers to the next object's part and to the root's transform.
std::string MakeDocument(int count) {
    std::vector<std::string> objects(static_cast<std::size_t>(count));
    std::vector<std::vector<int>> children(static_cast<std::size_t>(count));
    // The parent of i is (i - 1) / 10: objects 1 to 10 go under 0, 11 to 20 under 1, and 499 under
    // 49. The root has no parent, so i starts at 1.
    for (int i = 1; i < count; ++i) children[static_cast<std::size_t>((i - 1) / 10)].push_back(i);
    // The lambda takes itself as a parameter because it cannot name itself to recurse. Object i
    // gets the even id 2i and its transform the odd id 2i + 1, so ids never clash: object 3 has 6
    // and 7.
    auto one = [&](auto& self, int i) -> std::string {
        std::string s = "{\"$id\":" + std::to_string(i * 2) + ",\"name\":\"Part" + std::to_string(i) + "\",\"components\":[";
        s += "{\"$type\":\"Engine.Transform\",\"$id\":" + std::to_string(i * 2 + 1) +
             ",\"localPosition\":{\"x\":" + std::to_string(i) + ",\"y\":0.5,\"z\":0}},";
        // The link names the next object's id, not its part's, and the last object writes null.
        // Links run both ways through the text: object 0 points ahead to id 2, while object 10
        // points back to id 22, already written under object 1. Id 1 is the root's transform.
        s += "{\"$type\":\"Bench.BenchPart\",\"speed\":1.5,\"index\":" + std::to_string(i) +
             ",\"next\":" + (i + 1 < count ? "{\"$ref\":" + std::to_string((i + 1) * 2) + "}" : std::string("null")) +
             ",\"anchor\":{\"$ref\":1}}]";
        const auto& kids = children[static_cast<std::size_t>(i)];
        if (!kids.empty()) {
            s += ",\"children\":[";
            for (std::size_t k = 0; k < kids.size(); ++k) s += (k ? "," : "") + self(self, kids[k]);
            s += "]";
        }
        return s + "}";
    };
    return "{\"roots\":[" + one(one, 0) + "]}";
}

void BM_BuildPrefabDocument(benchmark::State& state) {
    const std::string text = MakeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The root is dropped at the end of each pass, so the timing covers letting go of the tree
        // as well as building it.
        std::shared_ptr<GameObject> root = DocumentReader::BuildPrefab(std::string_view(text), "bench.json", nullptr);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_BuildPrefabDocument)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LoadPrefabThroughAddressables(benchmark::State& state) {
    std::string folder = "/tmp/dm_bench_assets_XXXXXX";
    // mkdtemp writes the chosen name over the X characters in place, so it needs the string's own
    // writable buffer.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Both streams are temporaries that close at the end of their statements, so the files are
    // complete before the content root is set.
    std::ofstream(folder + "/part.json") << MakeDocument(static_cast<int>(state.range(0)));
    std::ofstream(folder + "/catalogue.json")
        << R"({ "assets": [ { "address": "bench/part", "type": "Engine.GameObject", "file": "part.json" } ] })";
    AssetDatabase::SetContentRoot(String(folder));
    PlayerLoop::BeginPlay();
    for (auto _ : state) {
        auto handle = Addressables::LoadAssetAsync<GameObject>("bench/part");
        // The load completes inside this frame, so the result can be read only after it.
        PlayerLoop::RunFrame();
        benchmark::DoNotOptimize(handle.Result().get());
        Addressables::Release(handle);
    }
    PlayerLoop::StopPlay();
    AssetDatabase::Clear();
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_LoadPrefabThroughAddressables)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ReadShippedCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        // The catalogue's scenes register again each time.
        SceneManager::ClearRegistry();
        AssetDatabase::SetContentRoot(String(DM_CONTENT_DIR));
        benchmark::DoNotOptimize(AssetDatabase::assetCount());
    }
    // The count has to be read before Clear empties the database.
    state.SetItemsProcessed(AssetDatabase::assetCount() * state.iterations());
    AssetDatabase::Clear();
    SceneManager::ClearRegistry();
}
BENCHMARK(BM_ReadShippedCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace
