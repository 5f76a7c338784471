// The content document reader: the bytes of one input are a prefab document
// (decoded as a content file is), built into an inert asset tree with the
// shipped content catalogue behind its asset references. Scene documents are
// read by the same builder.
//
// Holds for every input:
// - the document builds, or fails with a ContentException whose message names
//   the file (broken text, a member no field reads and one of the wrong kind
//   included: documents are read strictly); nothing else escapes;
// - a built prefab is one inert root; every asset its references loaded is
//   released again, and the built tree is freed (the leak check sees a cycle).
//
// Reader files (scripts/fuzz reports their coverage): engine/assets/DocumentReader.cpp engine/assets/ContentReferences.cpp engine/json/FieldReader.cpp engine/json/Json.cpp
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/DocumentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "support/FuzzSupport.h"

namespace {

using Engine::String;

const char* const kSource = "fuzz/prefab.json";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::AssetDatabase::SetContentRoot(String(DM_CONTENT_DIR));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const String text = Fuzz::Text(data, size);
    std::vector<Engine::Detail::AssetHold> holds;
    auto lookup = [&holds](const String& key) -> std::shared_ptr<Engine::Object> {
        std::shared_ptr<Engine::Detail::AssetSlot> slot = Engine::Detail::FindSlot(key);
        if (!slot) throw Engine::ContentException("no asset has the key '" + key + "'.");
        Engine::Detail::AssetHold hold;
        std::shared_ptr<Engine::Object> asset = Engine::Detail::AcquireAsset(slot, hold);
        holds.push_back(std::move(hold));
        return asset;
    };

    std::shared_ptr<Engine::GameObject> root;
    std::string failure;
    try {
        root = Engine::DocumentReader::BuildPrefab(text.view(), String(kSource), lookup);
    } catch (const Engine::ContentException& e) {
        failure = e.what();
    }
    if (root) {
        Fuzz::Check(root->isAsset(), "a prefab builds an inert asset tree");
        Fuzz::Check(root->transform()->parent() == nullptr, "a prefab's root has no parent");
        Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(root));
    } else {
        Fuzz::Check(Fuzz::Mentions(failure, kSource), "a document error names the file", failure);
    }
    for (const auto& hold : holds) Engine::Detail::ReleaseHold(hold);
    for (const auto& hold : holds) {
        Fuzz::Check(!Engine::AssetDatabase::IsLoaded(hold.slot->entry.address), "the assets a document loaded are released");
    }
    Engine::AssetDatabase::Reset();
    return 0;
}
