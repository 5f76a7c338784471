// The asset database. Sections:
//   1. state and player-loop hooks      4. the request queue (step 11)
//   2. the catalogue                    5. reset
//   3. loading, holds and unloading     6. public controls and counters
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentException.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/json/FieldReader.h"
#include "engine/json/Json.h"

namespace Engine {

// Builds load contexts and takes their dependencies back.
struct AssetLoadAccess {
    static AssetLoadContext Make(Detail::AssetSlot& slot, const TypeInfo& type, String path, String source) {
        return AssetLoadContext(slot, type, std::move(path), std::move(source));
    }
    // Returned by reference so that EnsureLoaded can move the list into the slot when the load
    // succeeds, or walk it and give each hold back when it fails.
    static std::vector<Detail::AssetHold>& Dependencies(AssetLoadContext& context) { return context.dependencies_; }
};

namespace {

using Detail::AssetHold;
using Detail::AssetSlot;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// 1. State and player-loop hooks

struct QueuedWork {
    // A frame number on the scale of CurrentFrame. The work runs in the first Tick whose frame is
    // equal to or later than this.
    int64_t due;
    std::function<void()> work;
};

// All state of the database, reached through D(). Nothing here takes a lock, so calls belong on
// the thread that runs the player loop.
struct Db {
    String root;
    fs::path canonicalRoot;  // the root with its links resolved, for the file checks
    std::vector<std::shared_ptr<AssetSlot>> slots;  // catalogue order
    // Holds the address and the guid of each asset side by side, so an asset with both has two
    // entries that share one slot.
    std::unordered_map<std::string, std::shared_ptr<AssetSlot>> byKey;
    // Kept apart from byKey: a resource path may equal some asset's address without a clash.
    std::unordered_map<std::string, std::shared_ptr<AssetSlot>> byResource;

    // Frames from a request to its completion. It stays at 1 or more, because the setter refuses
    // less, and Reset puts it back to 1.
    int32_t latency = 1;
    std::map<std::string, String> failures;
    int32_t totalLoads = 0;
    int32_t totalReleases = 0;
    // Holds taken before the last reset carry an older epoch and are ignored.
    int64_t epoch = 1;

    // In the order of scheduling. Tick keeps that order when it splits the queue, so requests due
    // in the same frame complete in the order they were made.
    std::vector<QueuedWork> queue;
    // Each returns true once it is finished. Until then Tick calls it again on every pass.
    std::vector<std::function<bool()>> polls;
    // One entry per hold, so the handle of a scene appears as many times as the scene has holds.
    std::vector<std::pair<int32_t, AssetHold>> sceneHolds;
    // The roots each scene document made: objects that outlive their scene
    // (marked to survive scene loads) keep its assets held.
    std::unordered_map<int32_t, std::vector<Ref<GameObject>>> sceneRoots;
    // At most one hold per asset, however often AcquireForResources is asked for it. The hold
    // itself shares ownership of the slot, which keeps the raw pointer used as key valid.
    std::unordered_map<const AssetSlot*, AssetHold> resourceHolds;
};

// Built on first use, so that code running during static initialisation can already reach the
// database.
Db& D() {
    static Db db;
    return db;
}

void Tick();

// While a player-loop step runs, the frame in progress counts as frameCount + 1. With a frameCount
// of 10 and latency 1, a request made outside the loop is due at 11, which a Tick that still reads
// 10 reaches. A request made inside that same frame is due at 12 and so waits for the next one.
int64_t CurrentFrame() {
    return Time::frameCount() + (PlayerLoop::currentStep() != PlayerLoopStep::None ? 1 : 0);
}

// Serves both as the file path and as the name in error messages. An asset made by a factory has
// no file, so it is named by its address.
String SourceOf(const AssetSlot& slot) {
    if (String::IsNullOrEmpty(slot.entry.file)) return "asset '" + slot.entry.address + "'";
    return String::IsNullOrEmpty(D().root) ? slot.entry.file : Path::Combine(D().root, slot.entry.file);
}

// ---------------------------------------------------------------------------
// 2. The catalogue

struct CatalogueFileAsset {
    ENGINE_TYPE(CatalogueFileAsset, void)
    String address;
    String guid;
    std::vector<String> labels;
    String type;
    String file;
    String resource;
    String scene;
    // -1 stands for no build index. Problem refuses anything else on an asset that is not a scene.
    int32_t buildIndex = -1;
};

// A layer the content names (the project's layer table).
struct CatalogueFileLayer {
    ENGINE_TYPE(CatalogueFileLayer, void)
    int32_t layer = -1;
    // Must be given, and so must the layer: its default of -1 fails the range check in
    // ReadCatalogue.
    String name;
};

// The shape of catalogue.json. It is only a staging copy: ReadCatalogue moves its parts into
// CatalogueEntry values and a layer list before the database changes.
struct CatalogueFile {
    ENGINE_TYPE(CatalogueFile, void)
    std::vector<CatalogueFileAsset> assets;
    std::vector<CatalogueFileLayer> layers;
};

// The strings are the member names in the JSON file, so changing one changes the file format.
ENGINE_DEFINE_TYPE(CatalogueFileAsset, "Engine.Content") {
    type.Field("address", &CatalogueFileAsset::address);
    type.Field("guid", &CatalogueFileAsset::guid);
    type.Field("labels", &CatalogueFileAsset::labels);
    type.Field("type", &CatalogueFileAsset::type);
    type.Field("file", &CatalogueFileAsset::file);
    type.Field("resource", &CatalogueFileAsset::resource);
    type.Field("scene", &CatalogueFileAsset::scene);
    type.Field("buildIndex", &CatalogueFileAsset::buildIndex);
}

ENGINE_DEFINE_TYPE(CatalogueFileLayer, "Engine.Content") {
    type.Field("layer", &CatalogueFileLayer::layer);
    type.Field("name", &CatalogueFileLayer::name);
}

ENGINE_DEFINE_TYPE(CatalogueFile, "Engine.Content") {
    type.Field("assets", &CatalogueFile::assets);
    type.Field("layers", &CatalogueFile::layers);
}

// What is wrong with an entry before it joins the catalogue (empty when nothing).
std::string Problem(const CatalogueEntry& e) {
    const Db& db = D();
    if (String::IsNullOrEmpty(e.address)) return "it has no address";
    if (String::IsNullOrEmpty(e.type)) return "it has no type";
    if (e.IsScene()) {
        if (e.factory) return "a scene is a document file, not a factory";
        if (String::IsNullOrEmpty(e.file)) return "it has no file";
        // The scene registry keys scenes by name and build index too.
        const String name = String::IsNullOrEmpty(e.scene) ? Path::GetFileNameWithoutExtension(e.file) : e.scene;
        if (String::IsNullOrEmpty(name)) return "its scene has no name";
        // Stored scenes always have a name, since Insert fills a missing one from the file name.
        // Deriving the new name in the same way first makes "Intro.json" without a name clash with
        // a scene named "Intro".
        for (const auto& other : db.slots) {
            const CatalogueEntry& o = other->entry;
            if (!o.IsScene()) continue;
            if (o.scene == name) return "the scene name '" + name.str() + "' is already used by asset '" + o.address.str() + "'";
            // Any negative index means the scene has none, so many scenes can share -1 without a
            // clash.
            if (e.buildIndex >= 0 && o.buildIndex == e.buildIndex) {
                return "the build index " + std::to_string(e.buildIndex) + " is already used by asset '" + o.address.str() + "'";
            }
        }
    } else {
        if (e.buildIndex != -1) return "only scenes have a build index";
        if (!String::IsNullOrEmpty(e.scene)) return "only scenes have a scene name";
        if (String::IsNullOrEmpty(e.file) && !e.factory) return "it has neither a file nor a factory";
    }
    // Searches addresses and guids together, so a new address that equals another asset's guid is
    // refused too. Insert would otherwise silently redirect that key to the new slot.
    auto used = [&](const String& key) -> std::string {
        auto it = db.byKey.find(key.str());
        return it == db.byKey.end() ? std::string() : it->second->entry.address.str();
    };
    if (auto other = used(e.address); !other.empty()) return "the key '" + e.address.str() + "' is already used by asset '" + other + "'";
    // An entry may use its address as its guid as well. Insert then writes the same key twice for
    // the same slot, which is harmless.
    if (!String::IsNullOrEmpty(e.guid) && e.guid != e.address) {
        if (auto other = used(e.guid); !other.empty()) return "the key '" + e.guid.str() + "' is already used by asset '" + other + "'";
    }
    if (!String::IsNullOrEmpty(e.resource) && db.byResource.count(e.resource.str())) {
        return "the resource path '" + e.resource.str() + "' is already used";
    }
    return {};
}

// Compares whole path components, not characters: with the root /data/content, /data/content/a is
// inside but /data/content2/a is not, although its text begins the same. The root itself counts as
// inside.
bool Inside(const fs::path& path, const fs::path& root) {
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

// Why `file` names no file inside the content root (`root`, its canonical
// path; empty for no root) (empty when it does): an absolute path, a '..' segment, or a symbolic link on the way that
// leads out of the root. Folders in `checked` (relative paths) are known to
// stay inside; a part that does not exist ends the check (the load reports a
// missing file).
std::string FileProblem(const fs::path& root, const String& file, std::unordered_set<std::string>* checked = nullptr) {
    if (String::IsNullOrEmpty(file)) return {};
    const std::string_view text = file.view();
    if (text.find('\0') != std::string_view::npos) return "the path holds a NUL character";
    if (Path::IsPathRooted(file)) return "the path '" + file.str() + "' is absolute; files are named relative to the content root";
    // The bound includes text.size() so that the last segment is looked at too. For "a/.." (size
    // 4) the second pass starts at 2 and finds "..", then start becomes 5 and the loop ends. Every
    // ".." is refused, even in "a/../b", which would stay inside.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        if (text.substr(start, end - start) == "..") {
            return "the path '" + file.str() + "' leaves the content root through a '..' segment";
        }
        start = end + 1;
    }
    // Without a content root there is nothing for a link to lead out of, so only the checks on the
    // text apply.
    if (root.empty()) return {};
    std::error_code error;
    fs::path at = root;
    std::string relative;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        // Skipping these makes "./art//tree.json" and "art/tree.json" build the same relative
        // path, and so share their entries in checked.
        if (part.empty() || part == ".") continue;
        relative += (relative.empty() ? "" : "/") + std::string(part);
        at /= fs::path(std::string(part));
        // True when another segment follows. In "art/tree.json" (size 13) start is 4 after "art",
        // so that is a folder, and 14 after "tree.json", so that is not.
        const bool folder = start <= text.size();
        // Spares the file system a lookup of the same folder for each of its files.
        if (folder && checked && checked->count(relative)) continue;
        // symlink_status describes the link itself. A plain status call would follow it and report
        // the target, so the link would go unnoticed.
        const fs::file_status status = fs::symlink_status(at, error);
        if (error || !fs::exists(status)) return {};
        if (fs::is_symlink(status)) {
            // Resolves chains of links as well, and accepts a target whose last parts do not exist
            // yet.
            fs::path target = fs::weakly_canonical(at, error);
            if (error || !Inside(target, root)) {
                return "the path '" + file.str() + "' leaves the content root through the symbolic link '" + relative + "'";
            }
            // Later segments are then checked from where the link really leads, still in canonical
            // form.
            at = std::move(target);
        }
        // Reached only by a folder that has passed, so an entry in checked is a result that can be
        // reused.
        if (folder && checked) checked->insert(relative);
    }
    return {};
}

// Expects an entry that Problem and FileProblem have accepted: the map writes below replace an
// existing key without notice.
void Insert(CatalogueEntry entry) {
    Db& db = D();
    if (entry.IsScene() && String::IsNullOrEmpty(entry.scene)) entry.scene = Path::GetFileNameWithoutExtension(entry.file);
    auto slot = std::make_shared<AssetSlot>();
    slot->entry = std::move(entry);
    // Refers to the entry inside the slot, because the parameter has been moved from. The slot is
    // pushed last since that moves the pointer away.
    const CatalogueEntry& e = slot->entry;
    db.byKey[e.address.str()] = slot;
    if (!String::IsNullOrEmpty(e.guid)) db.byKey[e.guid.str()] = slot;
    if (!String::IsNullOrEmpty(e.resource)) db.byResource[e.resource.str()] = slot;
    db.slots.push_back(std::move(slot));
}

// The catalogue's entries and its layer names, checked: a layer from 0 to 31
// named once, no name given to two layers.
std::vector<CatalogueEntry> ReadCatalogue(const String& folder, std::vector<std::pair<int32_t, String>>& layers) {
    const String path = Path::Combine(folder, "catalogue.json");
    String text;
    try {
        text = File::ReadAllText(path);
    } catch (const Exception& e) {
        throw ContentException("The content catalogue '" + path + "' could not be read: " + e.Message());
    }
    CatalogueFile file;
    // Parse errors are turned into ContentException, so that a mistake in the catalogue reaches
    // the caller as the same type as an unreadable file.
    try {
        const JsonValue root = Json::Parse(text.view(), path);
        FieldReader reader(path);
        reader.strict(true);
        reader.ReadMembers(TypeOf<CatalogueFile>(), &file, root);
    } catch (const JsonException& e) {
        throw ContentException(e.Message());
    }
    std::vector<CatalogueEntry> entries;
    for (auto& a : file.assets) {
        CatalogueEntry e;
        e.address = std::move(a.address);
        e.guid = std::move(a.guid);
        e.labels = std::move(a.labels);
        e.type = std::move(a.type);
        e.file = std::move(a.file);
        e.resource = std::move(a.resource);
        e.scene = std::move(a.scene);
        e.buildIndex = a.buildIndex;
        entries.push_back(std::move(e));
    }
    std::map<int32_t, std::size_t> seenLayers;
    std::map<std::string, std::size_t> seenNames;
    for (std::size_t i = 0; i < file.layers.size(); ++i) {
        const CatalogueFileLayer& l = file.layers[i];
        const std::string where = path.str() + ": member 'layers[" + std::to_string(i) + "]': ";
        if (l.layer < 0 || l.layer >= LayerMask::kLayerCount)
            throw ContentException(where + "layer " + std::to_string(l.layer) + " is not from 0 to 31.");
        if (String::IsNullOrEmpty(l.name)) throw ContentException(where + "layer " + std::to_string(l.layer) + " has no name.");
        // emplace inserts nothing and reports false when the key is already there, which is how a
        // repeated layer shows.
        if (!seenLayers.emplace(l.layer, i).second)
            throw ContentException(where + "layer " + std::to_string(l.layer) + " is named twice.");
        if (!seenNames.emplace(l.name.str(), i).second)
            throw ContentException(where + "the name '" + l.name.str() + "' is given to two layers.");
        layers.emplace_back(l.layer, l.name);
    }
    return entries;
}

// ---------------------------------------------------------------------------
// 3. Loading, holds and unloading

void Unload(AssetSlot& slot) {
    Db& db = D();
    // The slot is emptied and marked Unloaded before anything is destroyed. Code that runs during
    // the destruction and asks for this asset then finds an unloaded slot, not an object on its
    // way out.
    std::shared_ptr<Object> asset = std::move(slot.asset);
    std::vector<AssetHold> dependencies = std::move(slot.dependencies);
    slot.asset.reset();
    slot.dependencies.clear();
    slot.state = AssetSlot::State::Unloaded;
    slot.holds = 0;
    ++slot.releases;
    ++db.totalReleases;
    // Destroyed before its dependencies are let go, so the things it refers to are still held
    // while it goes.
    if (asset) Object::DestroyImmediate(Ref<Object>(asset));
    // This can unload further assets in turn: if A held the last hold on B and B the last one on
    // C, unloading A unloads all three.
    for (const auto& d : dependencies) Detail::ReleaseHold(d);
}

// Loads in place, or throws and leaves the slot as unloaded as before. It takes no hold itself;
// the callers raise the count after it returns, so a failed load leaves no count behind.
void EnsureLoaded(const std::shared_ptr<AssetSlot>& slotPtr) {
    AssetSlot& slot = *slotPtr;
    if (slot.state == AssetSlot::State::Loaded) return;
    const CatalogueEntry& e = slot.entry;
    const String source = SourceOf(slot);
    if (slot.state == AssetSlot::State::Loading) {
        if (slot.asset) return;  // published: a data asset that is referred back to
        throw ContentException(source + ": asset '" + e.address + "' refers back to itself before it exists.");
    }
    Db& db = D();
    // Counted before anything can fail, so LoadCount gives attempts, including those stopped by an
    // injected failure.
    ++slot.loads;
    ++db.totalLoads;
    // Both keys are tried, so a failure injected under the guid also hits a request made by the
    // address. These checks come before the state changes to Loading and can therefore throw
    // without cleanup.
    if (auto failure = Detail::InjectedFailure(e.address)) std::rethrow_exception(failure);
    if (auto failure = Detail::InjectedFailure(e.guid)) std::rethrow_exception(failure);
    if (e.IsScene()) throw InvalidKeyException("'" + e.address + "' is a scene: load it with LoadSceneAsync.");
    const TypeInfo* type = e.Type();
    if (!type) throw ContentException(source + ": asset '" + e.address + "' has the type '" + e.type + "', which is not a registered type.");

    // Checked again at each load: a link made after the catalogue was read must not lead out either.
    if (std::string problem = FileProblem(db.canonicalRoot, e.file); !problem.empty()) {
        throw ContentException(source + ": asset '" + e.address + "': " + problem + ".");
    }
    String path = String::IsNullOrEmpty(e.file) ? String("") : (String::IsNullOrEmpty(db.root) ? e.file : Path::Combine(db.root, e.file));
    // From here on, a nested request for the same asset lands in the Loading branch above. If A's
    // loader asks for B and B's loader asks for A, the second call for A is answered there instead
    // of recursing without end.
    slot.state = AssetSlot::State::Loading;
    AssetLoadContext context = AssetLoadAccess::Make(slot, *type, path, source);
    std::shared_ptr<Object> made;
    try {
        if (e.factory) {
            made = e.factory();
        } else {
            AssetLoader loader = AssetKinds::Find(*type);
            if (!loader) throw ContentException(source + ": no loader is registered for assets of type " + type->FullName() + ".");
            try {
                made = loader(context);
            } catch (const JsonException& e) {
                // Broken text, an unknown member or one of the wrong kind: a mistake of the content file.
                throw ContentException(e.Message());
            }
        }
        if (!made) throw ContentException(source + ": loading asset '" + e.address + "' made nothing.");
        if (!made->GetType().Is(*type)) {
            throw ContentException(source + ": asset '" + e.address + "' should be a " + type->FullName() + ", but a " +
                                   made->GetType().FullName() + " was made.");
        }
    } catch (...) {
        // A loader may have published its object in the slot before it failed. It is taken out
        // first, so that the slot is consistent again before any release or destruction runs.
        std::shared_ptr<Object> published = std::move(slot.asset);
        slot.asset.reset();
        slot.state = AssetSlot::State::Unloaded;
        // The holds this load had gathered never reached slot.dependencies, so Unload would not
        // find them. Without this loop they would stay held for good.
        for (const auto& d : AssetLoadAccess::Dependencies(context)) Detail::ReleaseHold(d);
        if (published) Object::DestroyImmediate(Ref<Object>(published));
        throw;
    }
    slot.asset = std::move(made);
    // The slot now owns the holds of its dependencies, and Unload gives them back.
    slot.dependencies = std::move(AssetLoadAccess::Dependencies(context));
    slot.state = AssetSlot::State::Loaded;
}

// Ends the shared wait of all requests that RequestAsset gathered for this slot. The flag and the
// list are cleared before loading, so a request made from a waiter starts a new round instead of
// growing the list being walked.
void FinishInFlight(const std::shared_ptr<AssetSlot>& slot) {
    Db& db = D();
    slot->inFlight = false;
    std::vector<Detail::AssetCallback> waiters = std::move(slot->waiters);
    slot->waiters.clear();
    std::exception_ptr error;
    try {
        // Returns at once when AcquireAsset loaded the asset during the wait, so it is not loaded
        // twice.
        EnsureLoaded(slot);
    } catch (...) {
        error = std::current_exception();
    }
    // Every waiter holds the asset before any of them runs, so that one
    // releasing at once does not unload it under the others.
    std::vector<AssetHold> holds(waiters.size());
    if (!error) {
        for (auto& h : holds) {
            ++slot->holds;
            h = AssetHold{slot, db.epoch};
        }
    }
    for (std::size_t i = 0; i < waiters.size(); ++i) {
        // After a failure the waiters get a null asset, an empty hold, which ReleaseHold ignores,
        // and the error.
        std::shared_ptr<Object> asset = error ? nullptr : slot->asset;
        Guarded(nullptr, [&] { waiters[i](asset, holds[i], error); });
    }
}

// ---------------------------------------------------------------------------
// 4. The request queue (loop step 11)

std::vector<int32_t> LoadedSceneHandles() {
    std::vector<int32_t> handles;
    for (int32_t i = 0; i < SceneManager::sceneCount(); ++i) handles.push_back(SceneManager::GetSceneAt(i).handle());
    return handles;
}

// Runs due work first, then polls, then the scene holds. A poll added by work of this pass is
// therefore called in the same pass.
void Tick() {
    Db& db = D();
    const int64_t now = CurrentFrame();
    std::vector<QueuedWork> ready;
    std::vector<QueuedWork> later;
    // The split is finished before any work runs. Work that schedules more adds to db.queue, not
    // to the list being walked, and what it adds waits for a later pass.
    for (auto& q : db.queue) (q.due <= now ? ready : later).push_back(std::move(q));
    db.queue = std::move(later);
    for (auto& q : ready) Guarded(nullptr, q.work);

    if (!db.polls.empty()) {
        // Taken out of the database so that a poll may add another one while the list is walked.
        // Such additions are joined behind the survivors below and get their first call in the
        // next pass.
        auto polls = std::move(db.polls);
        db.polls.clear();
        std::vector<std::function<bool()>> keep;
        for (auto& p : polls) {
            // Starts as true so that a poll that ends without giving a result is dropped rather
            // than called again every frame.
            bool finished = true;
            Guarded(nullptr, [&] { finished = p(); });
            if (!finished) keep.push_back(std::move(p));
        }
        for (auto& p : db.polls) keep.push_back(std::move(p));
        db.polls = std::move(keep);
    }

    if (!db.sceneHolds.empty()) {
        std::vector<int32_t> loaded = LoadedSceneHandles();
        // A scene is let go once it is unloaded and none of its roots lives on.
        auto released = [&](int32_t handle) {
            if (std::find(loaded.begin(), loaded.end(), handle) != loaded.end()) return false;
            auto roots = db.sceneRoots.find(handle);
            // A scene for which KeepSceneRoots was never called depends only on being unloaded.
            if (roots == db.sceneRoots.end()) return true;
            return std::none_of(roots->second.begin(), roots->second.end(), [](const Ref<GameObject>& r) { return static_cast<bool>(r); });
        };
        std::vector<AssetHold> gone;
        std::vector<int32_t> goneScenes;
        // Only collects. Releasing a hold can destroy objects and run their code, which must not
        // happen while sceneHolds is being changed.
        std::erase_if(db.sceneHolds, [&](const auto& entry) {
            if (!released(entry.first)) return false;
            gone.push_back(entry.second);
            goneScenes.push_back(entry.first);
            return true;
        });
        // Done after the walk, because released() needs the roots for each hold of a scene. A
        // handle listed several times is harmless: erasing an absent key does nothing.
        for (int32_t handle : goneScenes) db.sceneRoots.erase(handle);
        for (const auto& h : gone) Detail::ReleaseHold(h);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Engine side (AssetStore.h)

void Detail::EnsureAssetHooks() {
    // A static initialiser runs once, so the many callers cannot install Tick or Reset twice.
    static const bool installed = [] {
        PlayerLoop::AddHook(PlayerLoopStep::Assets, &Tick);
        PlayerLoop::AddStopPlayHook(&AssetDatabase::Reset);
        return true;
    }();
    (void)installed;
}

std::shared_ptr<AssetSlot> Detail::FindSlot(const String& key) {
    if (String::IsNullOrEmpty(key)) return nullptr;
    auto it = D().byKey.find(key.str());
    return it == D().byKey.end() ? nullptr : it->second;
}

std::shared_ptr<AssetSlot> Detail::FindResourceSlot(const String& path) {
    if (String::IsNullOrEmpty(path)) return nullptr;
    auto it = D().byResource.find(path.str());
    return it == D().byResource.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<AssetSlot>> Detail::SlotsWithLabel(const String& label) {
    std::vector<std::shared_ptr<AssetSlot>> out;
    for (const auto& s : D().slots) {
        if (s->entry.HasLabel(label)) out.push_back(s);
    }
    return out;
}

// False as well when the entry names a type that is not registered.
bool Detail::SlotHasType(const AssetSlot& slot, const TypeInfo& type) {
    const TypeInfo* t = slot.entry.Type();
    return t && t->Is(type);
}

// With a current frame of 10 and a latency of 3 this gives 13.
int64_t Detail::DueFrame() { return CurrentFrame() + D().latency; }

// Installs the hooks itself, since without Tick nothing would ever empty the queue. A due frame
// that has already passed means the next Tick.
void Detail::Schedule(int64_t dueFrame, std::function<void()> work) {
    EnsureAssetHooks();
    D().queue.push_back({dueFrame, std::move(work)});
}

void Detail::AddPoll(std::function<bool()> poll) {
    EnsureAssetHooks();
    D().polls.push_back(std::move(poll));
}

// The callback comes from a later Tick, not from inside this call, even when the asset is already
// loaded. Whoever receives the hold has to give it back with ReleaseHold.
void Detail::RequestAsset(const std::shared_ptr<AssetSlot>& slot, AssetCallback done) {
    Db& db = D();
    if (slot->state == AssetSlot::State::Loaded) {
        // Taken now, not on completion, so that another holder letting go during the wait cannot
        // unload the asset.
        ++slot->holds;
        AssetHold hold{slot, db.epoch};
        Schedule(DueFrame(), [slot, hold, done = std::move(done)] { done(slot->asset, hold, nullptr); });
        return;
    }
    slot->waiters.push_back(std::move(done));
    // A request made while one is under way joins it and keeps the first due frame. With latency
    // 3, requests at frames 10 and 12 both complete at 13.
    if (!slot->inFlight) {
        slot->inFlight = true;
        Schedule(DueFrame(), [slot] { FinishInFlight(slot); });
    }
}

// The immediate counterpart of RequestAsset: it loads during the call and ignores the latency. If
// loading throws, neither the count nor the caller's hold has changed.
std::shared_ptr<Object> Detail::AcquireAsset(const std::shared_ptr<AssetSlot>& slot, AssetHold& hold) {
    EnsureLoaded(slot);
    ++slot->holds;
    hold = AssetHold{slot, D().epoch};
    return slot->asset;
}

void Detail::ReleaseHold(const AssetHold& hold) {
    // Reset sets the counts to zero, so an older hold no longer has a share in them. If a hold of
    // epoch 1 were released after the asset was loaded again in epoch 2, it would take away the
    // new owner's count and unload the asset under it.
    if (!hold.slot || hold.epoch != D().epoch) return;
    AssetSlot& slot = *hold.slot;
    if (slot.holds <= 0) return;
    // The state check protects an asset that is still loading: a hold taken by something that
    // refers back to it can drop to zero without destroying it under its own loader.
    if (--slot.holds == 0 && slot.state == AssetSlot::State::Loaded) Unload(slot);
}

// The hold passes to the database. Tick gives it back once the scene is unloaded and none of its
// recorded roots is left.
void Detail::HoldForScene(int32_t sceneHandle, AssetHold hold) {
    EnsureAssetHooks();
    D().sceneHolds.emplace_back(sceneHandle, std::move(hold));
}

void Detail::KeepSceneRoots(int32_t sceneHandle, std::vector<Ref<GameObject>> roots) {
    // Adds to the roots already recorded, so several calls for one scene build up a single list.
    std::vector<Ref<GameObject>>& kept = D().sceneRoots[sceneHandle];
    kept.insert(kept.end(), roots.begin(), roots.end());
}

std::shared_ptr<Object> Detail::AcquireForResources(const std::shared_ptr<AssetSlot>& slot) {
    Db& db = D();
    auto it = db.resourceHolds.find(slot.get());
    // A remembered hold counts only if it is of this epoch and the asset is still loaded.
    // Otherwise the asset is acquired again and the old entry replaced.
    if (it != db.resourceHolds.end() && it->second.epoch == db.epoch && slot->state == AssetSlot::State::Loaded) {
        return slot->asset;
    }
    EnsureAssetHooks();
    AssetHold hold;
    std::shared_ptr<Object> asset = AcquireAsset(slot, hold);
    // No code in this database releases this hold one by one; it lasts until Reset drops the whole
    // map.
    db.resourceHolds[slot.get()] = hold;
    return asset;
}

// Returns the exception instead of throwing it, so the caller can rethrow it or store it in an
// operation. Null means no failure is set for the key.
std::exception_ptr Detail::InjectedFailure(const String& key) {
    if (String::IsNullOrEmpty(key)) return nullptr;
    auto it = D().failures.find(key.str());
    if (it == D().failures.end()) return nullptr;
    return std::make_exception_ptr(ContentException(it->second));
}

// ---------------------------------------------------------------------------
// 5. Reset

void AssetDatabase::Reset() {
    Db& db = D();
    // Raised before anything is dropped, so a release set off by the destruction below carries an
    // old epoch and leaves the counts alone.
    ++db.epoch;
    // Pending work and polls are dropped: their operations never complete.
    auto queue = std::move(db.queue);
    // Moved to locals that live until the function returns. Whatever the callbacks captured is
    // then destroyed after the database is back in order.
    auto polls = std::move(db.polls);
    db.queue.clear();
    db.polls.clear();
    db.sceneHolds.clear();
    db.sceneRoots.clear();
    db.resourceHolds.clear();
    Detail::ResetOperations();
    for (const auto& slot : db.slots) {
        slot->waiters.clear();
        slot->inFlight = false;
        // Dropped without ReleaseHold, since this loop brings every slot to zero anyway.
        slot->dependencies.clear();
        slot->holds = 0;
        slot->state = AssetSlot::State::Unloaded;
        slot->loads = 0;
        slot->releases = 0;
        if (std::shared_ptr<Object> asset = std::move(slot->asset)) Object::DestroyImmediate(Ref<Object>(asset));
        slot->asset.reset();
    }
    db.totalLoads = 0;
    db.totalReleases = 0;
    db.failures.clear();
    // Latency and injected failures are reset too. As SetContentRoot goes through Clear, they have
    // to be set after it to have any effect.
    db.latency = 1;
}

// ---------------------------------------------------------------------------
// 6. Public controls and counters

void AssetDatabase::SetContentRoot(const String& folder) {
    if (String::IsNullOrEmpty(folder)) throw ArgumentException("The content root is empty.");
    Detail::EnsureAssetHooks();
    std::vector<std::pair<int32_t, String>> layers;
    // Read before Clear, so a missing or malformed catalogue leaves the current content in place.
    // Errors found further down come after it and leave the catalogue empty.
    std::vector<CatalogueEntry> entries = ReadCatalogue(folder, layers);
    const String path = Path::Combine(folder, "catalogue.json");
    Clear();
    D().root = folder;
    std::error_code error;
    // Inside compares against resolved link targets, so the root must have its own links resolved
    // too. If that fails, the plain absolute path is used.
    D().canonicalRoot = fs::weakly_canonical(fs::path(folder.str()), error);
    if (error) D().canonicalRoot = fs::absolute(fs::path(folder.str()), error);
    std::unordered_set<std::string> checkedFolders;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string member = "assets[" + std::to_string(i) + "]";
        // Each entry is compared with those inserted before it, so of two that clash the later one
        // is reported.
        std::string problem = Problem(entries[i]);
        if (problem.empty()) {
            problem = FileProblem(D().canonicalRoot, entries[i].file, &checkedFolders);
            if (!problem.empty()) member += ".file";
        }
        if (!problem.empty()) {
            String name = String::IsNullOrEmpty(entries[i].address) ? String("") : String(" ('" + entries[i].address + "')");
            // All or nothing: if assets[3] is wrong, entries 0 to 2 are dropped as well.
            Clear();
            throw ContentException(path + ": member '" + member + "'" + name + ": " + problem + ".");
        }
        Insert(std::move(entries[i]));
    }
    try {
        // Comes before the layer names are set, so a clash here leaves those unchanged.
        RegisterScenes();
    } catch (const ArgumentException& e) {
        // A scene registered from code already has this name, build index or key.
        Clear();
        throw ContentException(path + ": " + e.Message());
    }
    // Over the names there are; layers the content leaves out keep theirs.
    for (const auto& [layer, name] : layers) LayerMask::SetLayerName(layer, name);
}

const String& AssetDatabase::contentRoot() { return D().root; }

// Adds to the present catalogue, and on a problem throws with nothing inserted. A scene only
// enters the catalogue here; RegisterScenes is the step that makes it known to the SceneManager.
void AssetDatabase::AddAsset(CatalogueEntry entry) {
    Detail::EnsureAssetHooks();
    std::string problem = Problem(entry);
    if (problem.empty()) problem = FileProblem(D().canonicalRoot, entry.file);
    if (!problem.empty()) throw ArgumentException("Cannot add asset '" + entry.address + "': " + problem + ".");
    Insert(std::move(entry));
}

void AssetDatabase::Clear() {
    // Must come first: Reset finds the loaded assets through db.slots and destroys them.
    Reset();
    Db& db = D();
    db.slots.clear();
    db.byKey.clear();
    db.byResource.clear();
    db.root = String("");
    db.canonicalRoot.clear();
}

void AssetDatabase::RegisterScenes() {
    for (const auto& slot : D().slots) {
        const CatalogueEntry& e = slot->entry;
        if (!e.IsScene()) continue;
        SceneEntry scene;
        scene.name = e.scene;
        scene.buildIndex = e.buildIndex;
        // The address only; the guid is not passed on to the scene registry.
        scene.key = e.address;
        String path = SourceOf(*slot);
        // Captures copies, so the builder does not depend on the slot or on the current root. The
        // file check is repeated when the scene is built, because links may have changed since
        // registration.
        scene.builder = [path, root = D().canonicalRoot, file = e.file, address = e.address](Scene s) {
            if (std::string problem = FileProblem(root, file); !problem.empty()) {
                throw ContentException(path + ": scene '" + address + "': " + problem + ".");
            }
            Detail::BuildSceneDocument(path, s.handle());
        };
        SceneManager::Register(std::move(scene));
    }
}

// The pointer leads into the slot, so it should not be kept across Clear or SetContentRoot.
const CatalogueEntry* AssetDatabase::FindEntry(const String& key) {
    auto slot = Detail::FindSlot(key);
    return slot ? &slot->entry : nullptr;
}

int32_t AssetDatabase::assetCount() { return static_cast<int32_t>(D().slots.size()); }

int32_t AssetDatabase::loadLatency() { return D().latency; }

void AssetDatabase::loadLatency(int32_t frames) {
    // With 0, a request made before this frame's Tick could complete in the same frame. Work
    // already queued keeps the due frame it was given.
    if (frames < 1) throw ArgumentOutOfRangeException("A load completes at least one frame later (latency >= 1).");
    D().latency = frames;
}

void AssetDatabase::InjectFailure(const String& key, const String& message) {
    if (String::IsNullOrEmpty(key)) throw ArgumentException("A failure needs a key.");
    // The key is not looked up, so it may be set before the asset exists. An asset that is already
    // loaded is unaffected until it has to be loaded again.
    D().failures[key.str()] = String::IsNullOrEmpty(message) ? "Injected failure loading '" + key + "'." : message;
}

// Needs the same key that was used to inject: clearing the address leaves a failure set under the
// guid.
void AssetDatabase::ClearFailure(const String& key) { D().failures.erase(key.str()); }

void AssetDatabase::ClearFailures() { D().failures.clear(); }

int32_t AssetDatabase::LoadCount(const String& key) {
    auto slot = Detail::FindSlot(key);
    return slot ? slot->loads : 0;
}

// Counts unloads of the asset, not the holds given back.
int32_t AssetDatabase::ReleaseCount(const String& key) {
    auto slot = Detail::FindSlot(key);
    return slot ? slot->releases : 0;
}

int32_t AssetDatabase::totalLoadCount() { return D().totalLoads; }

int32_t AssetDatabase::totalReleaseCount() { return D().totalReleases; }

bool AssetDatabase::IsLoaded(const String& key) {
    auto slot = Detail::FindSlot(key);
    // False for an unknown key and also while the asset is still loading.
    return slot && slot->state == AssetSlot::State::Loaded;
}

int32_t AssetDatabase::HoldCount(const String& key) {
    auto slot = Detail::FindSlot(key);
    return slot ? slot->holds : 0;
}

} // namespace Engine
