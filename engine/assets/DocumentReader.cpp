/*
 * Builds game object trees from JSON in two passes and puts the result in a prefab asset or a
 * scene. Builder::Make creates objects and components depth first, registers their ids and queues
 * a Pending entry for each; Builder::Fill then reads the fields from that queue. Fill must run
 * after every root is made, because a field may refer to an id that appears later in the document.
 * The parsed JSON, the source name and the reference table are held by pointer or reference, so
 * they must outlive the builder. JSON errors leave the build functions as ContentException.
 */
#include "engine/assets/DocumentReader.h"

#include <span>
#include <string>
#include <string_view>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentException.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/json/FieldReader.h"

namespace Engine {

namespace {

// Deeper hierarchies are refused before they can exhaust the stack of the builder.
constexpr int kMaxObjectDepth = 256;

// Builds a document in two passes: the objects and components, then their fields.
class Builder {
public:
    // The source and the references are kept by reference, so both must live as long as the
    // builder.
    Builder(const String& source, bool asset, ContentReferences& references)
        : source_(source), asset_(asset), references_(references) {}

    std::shared_ptr<GameObject> Make(const JsonValue& obj, GameObject* parent, const std::string& where,
                                     const std::string& parentPath, int depth = 0);
    void Fill();
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw ContentException(source_ + ": " + where + ": " + problem + ".");
    }

private:
    struct Pending {
        // Points into the parsed document, which must stay alive and unchanged until Fill is done.
        const JsonValue* json;
        // Not an owning pointer: the builder shares ownership of the roots only, so whatever is
        // below them is kept alive elsewhere.
        Object* target;
        const TypeInfo* type;
        // The place worked out in the first pass, kept so that field errors of the second can name
        // it.
        std::string context;
    };

    void RegisterId(const JsonValue& obj, Object* target, const std::string& where);

    const String& source_;
    bool asset_;
    ContentReferences& references_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Pending> pending_;
};

// An entry without "$id" is fine; it just cannot be the target of a "$ref". Objects and components
// of all roots share one table, so an id used for an object cannot be used again for a component.
void Builder::RegisterId(const JsonValue& obj, Object* target, const std::string& where) {
    auto it = obj.find("$id");
    if (it == obj.end()) return;
    int64_t id = 0;
    // Accepts the same range as ContentReferences::ReadReference, so an id that can be declared
    // can also be referred to.
    if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) id = static_cast<int64_t>(it->get<uint64_t>());
    else if (it->is_number_integer() && !it->is_number_unsigned()) id = it->get<int64_t>();
    else Fail(where + ", member '$id'", "expected an integer id, found " + Json::Describe(*it));
    if (!references_.AddLocal(id, target)) Fail(where + ", member '$id'", "the id " + std::to_string(id) + " is used twice");
}

std::shared_ptr<GameObject> Builder::Make(const JsonValue& obj, GameObject* parent, const std::string& where,
                                          const std::string& parentPath, int depth) {
    // A root has depth 0, so depths 0 to 255 are built and an object at depth 256 is refused
    // before it is created.
    if (depth >= kMaxObjectDepth) Fail(where, "game objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!obj.is_object()) Fail(where, "expected an object (a game object), found " + Json::Describe(obj));
    std::string name = "New Game Object";
    // A missing name, or one that is not a string, leaves the default for creation and messages.
    // The member itself is read again as a field in Fill.
    if (auto it = obj.find("name"); it != obj.end() && it->is_string()) name = it->get<std::string>();
    // Used only in messages: a "Panel" under "Menu" is reported as "Menu/Panel".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string objectWhere = "object '" + path + "'";

    const JsonValue* components = nullptr;
    if (auto it = obj.find("components"); it != obj.end()) {
        if (!it->is_array()) Fail(objectWhere + ", member 'components'", "expected an array, found " + Json::Describe(*it));
        components = &*it;
    }
    // Every component entry is checked before the object is made, so an unknown or unsuitable type
    // stops the build without adding this object. The types stay in step with the JSON array,
    // index for index, which the loop further down relies on.
    std::vector<const TypeInfo*> types;
    const TypeInfo* transformType = nullptr;
    if (components) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const JsonValue& c = (*components)[i];
            const std::string componentWhere = objectWhere + ", component #" + std::to_string(i);
            if (!c.is_object()) Fail(componentWhere, "expected an object (a component), found " + Json::Describe(c));
            auto t = c.find("$type");
            if (t == c.end() || !t->is_string()) Fail(componentWhere, "expected \"$type\" naming the component's type");
            const std::string& typeName = t->get_ref<const std::string&>();
            const TypeInfo* type = TypeInfo::Find(typeName);
            if (!type) Fail(componentWhere, "unknown type '" + typeName + "'");
            if (!type->IsComponent()) Fail(componentWhere, "'" + typeName + "' is not a component type");
            if (!type->CanCreate()) Fail(componentWhere, "'" + typeName + "' is abstract or has no default constructor");
            if (type->IsTransform()) {
                if (transformType) Fail(componentWhere, "a game object has one transform, and '" + typeName + "' is a second one");
                transformType = type;
            }
            types.push_back(type);
        }
    }

    // The transform type is passed at creation, because the object gets its transform then and not
    // through AddComponent.
    std::shared_ptr<GameObject> go;
    if (asset_) {
        go = transformType ? GameObject::NewAsset(String(name), {transformType}) : GameObject::NewAsset(String(name));
    } else {
        Ref<GameObject> made = transformType ? GameObject::New(String(name), {transformType}) : GameObject::New(String(name));
        go = made.lock();
    }
    // The object is attached, or listed as a root, before any step that can still fail on its
    // components or children, so BuildScene can reach it through the roots when it cleans up.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    else roots_.push_back(go);
    RegisterId(obj, go.get(), objectWhere);
    // The queue order is the object, its components, its transform entry, then its children, and
    // Fill reads the fields in that order.
    pending_.push_back({&obj, go.get(), &TypeOf<GameObject>(), objectWhere});

    std::vector<const Component*> claimed;
    // An index equal to the size means that no transform is listed.
    std::size_t transformEntry = types.size();
    for (std::size_t i = 0; i < types.size(); ++i) {
        const TypeInfo* type = types[i];
        const JsonValue& c = (*components)[i];
        const std::string componentWhere = objectWhere + ", component '" + type->FullName().str() + "'";
        if (type->IsTransform()) {
            // Taken once every component is in: one that requires a RectTransform replaces a plain one.
            transformEntry = i;
            continue;
        }
        // A component added because another one requires it is the one this entry describes.
        Component* component = nullptr;
        for (const auto& existing : go->components()) {
            // Only the exact type matches; a component of a derived type does not stand in for
            // this entry.
            if (&existing->GetType() != type || existing.get() == go->transform()) continue;
            // Claimed components are skipped so that two entries do not fill the same one. If A
            // brings in a B, the entries A, B, B give the first B entry the component A brought,
            // and the second B entry adds another.
            if (std::find(claimed.begin(), claimed.end(), existing.get()) != claimed.end()) continue;
            component = existing.get();
            break;
        }
        if (!component) {
            try {
                // Errors from adding a component are turned into a ContentException that names the
                // object and the component.
                component = go->AddComponent(*type).get();
            } catch (const Exception& e) {
                Fail(componentWhere, "it could not be added: " + e.Message().str());
            }
        }
        claimed.push_back(component);
        RegisterId(c, component, componentWhere);
        pending_.push_back({&c, component, type, componentWhere});
    }
    // The live transform is fetched only now, so the id and the queued entry point at the final
    // one and not at one that has been replaced. Fields are still read by the type the entry
    // lists.
    if (transformEntry < types.size()) {
        const TypeInfo* type = types[transformEntry];
        const JsonValue& c = (*components)[transformEntry];
        const std::string componentWhere = objectWhere + ", component '" + type->FullName().str() + "'";
        RegisterId(c, go->transform(), componentWhere);
        pending_.push_back({&c, go->transform(), type, componentWhere});
    }

    // Children come after this object's components. The returned pointer is not needed, since Make
    // has already attached each child to this object.
    if (auto it = obj.find("children"); it != obj.end()) {
        if (!it->is_array()) Fail(objectWhere + ", member 'children'", "expected an array, found " + Json::Describe(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            Make((*it)[i], go.get(), objectWhere + ", child #" + std::to_string(i), path, depth + 1);
        }
    }
    return go;
}

// Members of a document's objects and components that are not fields: the
// builder reads them itself.
constexpr std::string_view kObjectMembers[] = {"$id", "components", "children"};
constexpr std::string_view kComponentMembers[] = {"$type", "$id"};

// One strict reader serves the whole queue, and its context is set before each entry so that
// errors name the right object. The members the builder handles itself are passed along, because
// strict reading would otherwise take them for unknown fields.
void Builder::Fill() {
    FieldReader reader(source_, &references_);
    reader.strict(true);
    for (const Pending& p : pending_) {
        reader.context(String(p.context));
        // Make queues game objects with this same TypeInfo address, so comparing pointers tells
        // them from components.
        const bool object = p.type == &TypeOf<GameObject>();
        reader.ReadMembers(*p.type, p.type->FromObject(p.target), *p.json,
                           object ? std::span<const std::string_view>(kObjectMembers)
                                  : std::span<const std::string_view>(kComponentMembers));
        // The range is checked on the object after its fields are read: 31 passes, while 32 and -1
        // fail.
        if (object) {
            int32_t layer = static_cast<GameObject*>(p.target)->layer();
            if (layer < 0 || layer > 31) {
                Fail(p.context + ", member 'layer'", "expected a layer from 0 to 31, found " + std::to_string(layer));
            }
        }
    }
}

// Broken text is a content error like any other mistake of the file.
JsonValue ParseDocument(std::string_view text, const String& source) {
    try {
        return Json::Parse(text, source);
    } catch (const JsonException& e) {
        throw ContentException(e.Message());
    }
}

// Returns a reference into the document, not a copy, so the document must outlive it. An empty
// array passes here: a prefab then rejects it, while a scene simply has no roots.
const JsonValue& Roots(const JsonValue& document, const String& source) {
    auto fail = [&](const std::string& problem) { throw ContentException(source + ": " + problem + "."); };
    if (!document.is_object()) fail("expected a document object with \"roots\", found " + Json::Describe(document));
    auto it = document.find("roots");
    if (it == document.end()) fail("the document has no \"roots\"");
    if (!it->is_array()) fail("member 'roots': expected an array, found " + Json::Describe(*it));
    return *it;
}

} // namespace

// The builder and the id table are local, so the document is needed only for this call. On a
// failure their shared pointers are released as the stack unwinds, with no explicit destruction as
// in BuildScene.
std::shared_ptr<GameObject> DocumentReader::BuildPrefab(const JsonValue& document, const String& source,
                                                        const AssetLookup& assets) {
    const JsonValue& roots = Roots(document, source);
    if (roots.size() != 1) {
        throw ContentException(source + ": member 'roots': a prefab has exactly one root, found " +
                               std::to_string(roots.size()) + ".");
    }
    ContentReferences references(assets);
    Builder builder(source, true, references);
    try {
        std::shared_ptr<GameObject> root = builder.Make(roots[0], nullptr, "roots[0]", "");
        builder.Fill();
        return root;
    } catch (const JsonException& e) {
        // A ContentException thrown by the builder is not a JsonException, so it passes this
        // handler unchanged.
        throw ContentException(e.Message());
    }
}

std::shared_ptr<GameObject> DocumentReader::BuildPrefab(std::string_view text, const String& source,
                                                        const AssetLookup& assets) {
    // The parsed document is a temporary that lives until the call returns, which is long enough
    // for the pointers queued in the builder.
    return BuildPrefab(ParseDocument(text, source), source, assets);
}

std::vector<Ref<GameObject>> DocumentReader::BuildScene(const JsonValue& document, const String& source,
                                                        const AssetLookup& assets) {
    const JsonValue& roots = Roots(document, source);
    ContentReferences references(assets);
    Builder builder(source, false, references);
    auto discard = [&builder] {
        // Nothing has woken yet: the half-made objects go without callbacks.
        for (const auto& r : builder.roots()) Object::DestroyImmediate(Ref<Object>(r));
    };
    try {
        // All roots are made before the single Fill, so a field under one root can refer to an
        // object under another.
        for (std::size_t i = 0; i < roots.size(); ++i) builder.Make(roots[i], nullptr, "roots[" + std::to_string(i) + "]", "");
        builder.Fill();
    } catch (const JsonException& e) {
        discard();
        throw ContentException(e.Message());
    } catch (...) {
        // Any other exception also discards the roots, then goes on with its type unchanged.
        discard();
        throw;
    }
    std::vector<Ref<GameObject>> out;
    for (const auto& r : builder.roots()) out.emplace_back(r);
    return out;
}

std::shared_ptr<Object> DocumentReader::LoadPrefab(AssetLoadContext& context) {
    const String text = context.ReadText();
    std::shared_ptr<GameObject> root =
        BuildPrefab(text.view(), context.source(), [&context](const String& key) { return context.Dependency(key); });
    return root;
}

// Reads and parses the file before anything is made, so broken text leaves no objects or holds
// behind. The assets it refers to are held locally during the build and handed to the scene once
// it succeeds.
void Detail::BuildSceneDocument(const String& path, int32_t sceneHandle) {
    String text;
    try {
        text = File::ReadAllText(path);
    } catch (const Exception& e) {
        throw ContentException("The scene document '" + path + "' could not be read: " + e.Message());
    }
    const JsonValue document = ParseDocument(text.view(), path);
    std::vector<AssetHold> holds;
    auto lookup = [&holds](const String& key) -> std::shared_ptr<Object> {
        std::shared_ptr<AssetSlot> slot = FindSlot(key);
        // ContentReferences::Asset catches this and reports it again with the place of the
        // reference.
        if (!slot) throw ContentException("no asset has the key '" + key + "'.");
        AssetHold hold;
        std::shared_ptr<Object> asset = AcquireAsset(slot, hold);
        // Each lookup adds its own hold, even for a key seen before, so acquisitions and releases
        // stay paired.
        holds.push_back(std::move(hold));
        return asset;
    };
    std::vector<Ref<GameObject>> roots;
    try {
        roots = DocumentReader::BuildScene(document, path, lookup);
    } catch (...) {
        // The scene has not taken over any hold yet, so they must be given back here or the assets
        // would stay held.
        for (const auto& h : holds) ReleaseHold(h);
        throw;
    }
    // From here the holds belong to the scene handle, and the roots are handed over after the
    // assets they use.
    for (auto& h : holds) HoldForScene(sceneHandle, std::move(h));
    KeepSceneRoots(sceneHandle, std::move(roots));
}

} // namespace Engine
