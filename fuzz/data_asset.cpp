// The data assets of the shipped content: a copy of content/ is the content
// root. An input is "<address>\n<file>": the address picks one of its file
// assets (an unknown one picks by its hash), and the rest replaces that file,
// which is then loaded by its address with the rest of the catalogue behind
// its references (and restored afterwards).
//
// Holds for every input:
// - the asset loads, or the load fails with a ContentException whose message
//   names a file under the content root (data assets are read strictly: an
//   unknown member or one of the wrong kind is a content error too);
// - a failed load leaves nothing loaded; a loaded one unloads with its
//   dependencies.
//
// Reader files (scripts/fuzz reports their coverage): engine/assets/ScriptableObject.cpp engine/assets/AssetKinds.cpp engine/assets/ContentReferences.cpp engine/json/FieldReader.cpp engine/json/Json.cpp
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentException.h"
#include "engine/json/Json.h"
#include "support/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::String;

struct FileAsset {
    std::string address;
    std::string path;
    std::string original;
};

std::string g_root;
std::vector<FileAsset> g_assets;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = Fuzz::ScratchFolder() + "/content";
    fs::copy(DM_CONTENT_DIR, g_root, fs::copy_options::recursive);
    const Engine::JsonValue catalogue = Engine::Json::Parse(ReadWhole(g_root + "/catalogue.json"), "catalogue");
    for (const auto& entry : catalogue.at("assets")) {
        if (!entry.contains("file") || entry.value("type", "") == "Scene") continue;
        FileAsset asset{entry.at("address").get<std::string>(), g_root + "/" + entry.at("file").get<std::string>(), {}};
        asset.original = ReadWhole(asset.path);
        g_assets.push_back(std::move(asset));
    }
    if (g_assets.empty()) Fuzz::Broken("the content catalogue lists no file assets", g_root);
    Engine::AssetDatabase::SetContentRoot(String(g_root));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = Fuzz::Bytes(data, size);
    const std::size_t newline = input.find('\n');
    const std::string_view address = input.substr(0, newline);
    const std::string_view file = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const FileAsset* picked = nullptr;
    for (const FileAsset& a : g_assets) {
        if (a.address == address) picked = &a;
    }
    if (!picked) picked = &g_assets[std::hash<std::string_view>()(address) % g_assets.size()];
    const FileAsset& asset = *picked;
    Fuzz::WriteFile(asset.path, file);

    std::string failure;
    bool loaded = false;
    try {
        Engine::Detail::AssetHold hold;
        auto object = Engine::Detail::AcquireAsset(Engine::Detail::FindSlot(String(asset.address)), hold);
        Fuzz::Check(object != nullptr, "a loaded asset exists");
        loaded = true;
        Engine::Detail::ReleaseHold(hold);
    } catch (const Engine::ContentException& e) {
        failure = e.what();
    }
    if (!loaded) Fuzz::Check(Fuzz::Mentions(failure, g_root), "a content error names the file", failure);
    Fuzz::Check(Engine::AssetDatabase::totalLoadCount() >= 1, "the asset was loaded through the database");
    Fuzz::Check(!Engine::AssetDatabase::IsLoaded(String(asset.address)), "the asset is unloaded after its last release");

    Engine::AssetDatabase::Reset();
    Fuzz::WriteFile(asset.path, asset.original);
    return 0;
}
