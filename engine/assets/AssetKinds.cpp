/*
 * Keeps one table from type to loader function and implements the context a loader works through.
 * A lookup installs the built-in kinds on first use, then climbs from the type through its bases
 * until an entry matches. The loader found gets its text, name and dependencies from the context,
 * which collects the holds that keep those dependencies loaded. The table has no lock, so
 * registration and lookup must not overlap on different threads.
 */
#include "engine/assets/AssetKinds.h"

#include <unordered_map>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentException.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"

namespace Engine {

namespace {

// A function-local static, so a module registering during static initialization still finds a
// constructed table.
std::unordered_map<const TypeInfo*, AssetLoader>& Loaders() {
    static std::unordered_map<const TypeInfo*, AssetLoader> loaders;
    return loaders;
}

void EnsureBuiltIns() {
    static const bool installed = [] {
        // Kinds registered earlier by their modules win over these defaults.
        Loaders().try_emplace(&TypeOf<GameObject>(), &DocumentReader::LoadPrefab);
        Loaders().try_emplace(&TypeOf<ScriptableObject>(), &ScriptableObject::LoadAsset);
        Loaders().try_emplace(&TypeOf<TextAsset>(), &TextAsset::LoadAsset);
        return true;
    }();
    (void)installed;
}

} // namespace

AssetLoadContext::AssetLoadContext(Detail::AssetSlot& slot, const TypeInfo& type, String path, String source)
    : slot_(slot), entry_(slot.entry), type_(type), path_(std::move(path)), source_(std::move(source)) {}

// File "prefabs/alert.json" gives "alert"; with no file, address "menus/alert" also gives "alert",
// and an address without a slash is returned whole.
String AssetLoadContext::name() const {
    if (!String::IsNullOrEmpty(entry_.file)) return Path::GetFileNameWithoutExtension(entry_.file);
    const std::string& address = entry_.address.str();
    auto slash = address.rfind('/');
    return slash == std::string::npos ? entry_.address : String(address.substr(slash + 1));
}

String AssetLoadContext::ReadText() const {
    if (String::IsNullOrEmpty(path_)) throw ContentException(source_ + ": asset '" + entry_.address + "' has no file to read.");
    try {
        return File::ReadAllText(path_);
    } catch (const Exception& e) {
        throw ContentException(source_ + ": the file of asset '" + entry_.address + "' could not be read: " + e.Message());
    }
}

std::shared_ptr<Object> AssetLoadContext::Dependency(const String& key) {
    std::shared_ptr<Detail::AssetSlot> slot = Detail::FindSlot(key);
    if (!slot) throw ContentException(source_ + ": no asset has the key '" + key + "'.");
    Detail::AssetHold hold;
    std::shared_ptr<Object> asset = Detail::AcquireAsset(slot, hold);
    // A hold does not release itself when destroyed, so it has to be recorded here. If acquiring
    // throws, nothing is added.
    dependencies_.push_back(std::move(hold));
    return asset;
}

// Sets only the slot's object; its state and hold count stay as they are.
void AssetLoadContext::Publish(const std::shared_ptr<Object>& asset) { slot_.asset = asset; }

void AssetKinds::Register(const TypeInfo& type, AssetLoader loader) {
    if (!loader) throw ArgumentNullException("An asset kind needs a loader.");
    if (!type.IsObject()) throw ArgumentException("Assets are engine objects; " + type.FullName() + " is not one.");
    // Assignment lets a later registration replace a built-in, while try_emplace above keeps an
    // earlier one, so an explicit loader wins in either order.
    Loaders()[&type] = loader;
}

AssetLoader AssetKinds::Find(const TypeInfo& type) {
    EnsureBuiltIns();
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        auto it = Loaders().find(t);
        if (it != Loaders().end()) return it->second;
    }
    return nullptr;
}

} // namespace Engine
