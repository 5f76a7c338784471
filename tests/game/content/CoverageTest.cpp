// The shipped catalogue as a whole. Every document names only types, members
// and addresses that exist, and every asset loads; every beast the game
// offers answers each animator trigger its brain sets; and every kind of the
// game's building blocks (brains, scale patterns, tile kinds, beast
// conditions, ability effects, status effects, status fields, consumables)
// is reached by shipped content. A short table keeps the kinds that only
// tests use, each with its reason, and another the kinds the player's kits
// do not reach yet (the kits' content empties it).
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/json/Json.h"
#include "game/battle/ability/BuildupConditionEffect.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/StatusFieldEffect.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/BeastConditionType.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/ConsumableData.h"
#include "game/data/QuestData.h"
#include "support/ContentDir.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using Engine::JsonValue;
using Engine::Ref;
using Engine::TypeInfo;

// A file that cannot be opened gives an empty string rather than an error, so callers read empty
// text as "missing or empty". Binary mode hands the bytes on without newline translation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------- the tables

// Kinds no shipped content needs to reach, and why.
const std::map<std::string, const char*> kTestOnlyKinds = {
    {"DM.BasicBrain", "a brain that keeps whatever plan it is given: the base brain for tests and drafts"},
    {"DM.RoughDraftBrain", "designer data for a beast still being drafted"},
    {"DM.DiamondBrain", "designer data only; it plays as the base brain, which the beetle and the grub already ship"},
    {"DM.GunTurtleBrain", "designer data only; it plays as the base brain, which the beetle and the grub already ship"},
    {"DM.DebugLogEffect", "writes a debug line: a designer's probe, not a game effect"},
    {"DM.SpawnParticlesDEPRECATEDEffect", "kept for old content; new content uses the particle effect"},
};

// The bases the kinds derive from: instantiable, but no kind of their own.
const std::set<std::string> kBaseKinds = {"DM.BeastBrain", "DM.PlayerAbilityEffect", "DM.UniversalPlayerAbilityEffect",
                                          "DM.StatusEffect", "DM.StatusFieldEffect"};

// Kinds of the player's kits that no shipped kit reaches yet. The kits'
// content removes a kind from here as it ships it; the check fails while a
// kind listed here is already reached, so the table only shrinks.
const std::set<std::string> kPendingKitKinds = {
    "DM.LoseHealthEffect", "DM.RemoveTileModifierEffect", "DM.ScavengeEffect", "DM.SetupTrigonEffect",
};

// The animator triggers each brain sets (the opening plans and the beast's
// own rampage and stunned triggers come on top).
const std::map<std::string, std::vector<std::string>> kBrainTriggers = [] {
    using N = DM::BeastPlanNames;
    // The prefix is made a std::string first, so each `test + N::...` below joins text into one
    // prefixed trigger name.
    const std::string test = N::TestTriggerPrefix;
    // The keys are full runtime type names, matched exactly. A brain with no row here is still
    // tested, but only for the four triggers that are common to all beasts.
    return std::map<std::string, std::vector<std::string>>{
        {"DM.StarterBrain", {N::Basic}},
        {"DM.TestBrain", {test + N::Centre, test + N::Basic, test + N::TestFar}},
        {"DM.BirdBrain", {N::Centre, N::Sweep, N::BirdLeg, N::BirdFallback}},
        {"DM.TigerBrain", {N::TigerCentre, N::TigerCentreWithoutPelvis, N::TigerSide, N::TigerFar}},
        {"DM.TurtleBrain", {N::Centre, N::TurtleShell, N::TurtleDiagonalA, N::TurtleDiagonalB, N::Basic}},
        {"DM.TutorialBrain", {N::TutorialSide, N::TutorialFront, N::TutorialWeakSide, N::TutorialWeakFront}},
        {"DM.RiggedBoarBrain", {N::BoarFixed, N::BoarCentre, N::BoarSide, N::BoarFar}},
        {"DM.RiggedFrogBrain", {N::RiggedFrogAttackTrigger}},
        {"DM.FrogBrain",
         {N::FrogSetupTriggerA, N::FrogSetupTriggerB, N::FrogPhaseChangeTrigger, N::FrogHorizontalTrigger,
          N::FrogHorizontalTrigger2, N::FrogVerticalTrigger, N::FrogNoFieldTrigger, N::FrogReactionTriggerA,
          N::FrogReactionTriggerB}},
        {"DM.RiggedSharkBrain",
         {N::SharkBody1Trigger, N::SharkBody2Trigger, N::SharkTailTrigger, N::SharkIdleTrigger, N::SharkRewardTrigger,
          N::SharkTailRewardTrigger}},
    };
}();

// Triggers that start an animation the beast waits for; the frog's two
// set-up triggers start none (it sets them before the plan's own).
bool StartsAnAnimation(const std::string& trigger) {
    // A false answer skips only the search for states and ending events; the trigger must still
    // exist as a parameter of the controller.
    return trigger != DM::BeastPlanNames::FrogSetupTriggerA && trigger != DM::BeastPlanNames::FrogSetupTriggerB;
}

// An attack is matched by its object's name, compared exactly, anywhere in the beast's hierarchy.
// The name comes from a clip event's string parameter, so renaming an attack object means changing
// the clips that strike it.
bool HasAttack(const Ref<Engine::GameObject>& beast, const Engine::String& name) {
    for (const auto& attack : beast->GetComponentsInChildren<DM::BeastAttack>(true))
        if (attack->name() == name) return true;
    return false;
}

// The concrete registered types derived from `base`.
std::set<std::string> ConcreteKinds(const TypeInfo& base) {
    // Instantiability is found by trying: each registered type that fits `base` is created once
    // and the object dropped at once. ArgumentException is taken to mean the type is abstract; an
    // exception of another kind escapes and fails the calling test.
    std::set<std::string> kinds;
    for (const TypeInfo* type : TypeInfo::All()) {
        if (!type->Is(base)) continue;
        try {
            type->CreateObject();
        } catch (const Engine::ArgumentException&) {
            continue;  // abstract
        }
        kinds.insert(type->FullName().str());
    }
    return kinds;
}

// ---------------------------------------------------------------- the document walk

// Every type, member and address one document names.
class DocumentWalk {
public:
    // Both arguments are kept by reference, so they must outlive the walk. One walk serves the
    // whole catalogue and appends to the same problem list for every document.
    DocumentWalk(const std::set<std::string>& keys, std::vector<std::string>& problems)
        : keys_(keys), problems_(problems) {}

    // Runs in two passes over the roots. All ids are gathered before any reference is checked,
    // because a `$ref` may point forward in the document or into another root; a single pass would
    // report those as missing.
    void Document(const std::string& file, const JsonValue& doc) {
        file_ = file;
        ids_.clear();
        if (!doc.contains("roots") || !doc["roots"].is_array()) {
            Problem("", "has no roots");
            return;
        }
        for (const JsonValue& root : doc["roots"]) CollectIds(root);
        for (const JsonValue& root : doc["roots"]) GameObject(root, "");
    }

    // An asset is one record with no hierarchy, checked directly against the fields of its type.
    // No ids are collected for it, so a `$ref` met inside one is reported.
    void Asset(const std::string& file, const JsonValue& doc, const TypeInfo& type) {
        file_ = file;
        ids_.clear();
        Record(doc, type, "");
    }

private:
    // Builds "file: where: what" and drops the middle part when `where` is empty. A bad key in a
    // component reads like "a.json: Root/Arm DM.X.parts[2]: DM.Y has no member 'speed'".
    void Problem(const std::string& where, const std::string& what) {
        problems_.push_back(file_ + (where.empty() ? "" : ": " + where) + ": " + what);
    }

    // Ids are stored as dumped JSON text, which keeps the number 7 (`7`) apart from the string "7"
    // (`"7"`). Reference() dumps its `$ref` the same way, and the two must stay alike or no id
    // would match. Objects and components share one set, since a reference may name either.
    void CollectIds(const JsonValue& object) {
        if (object.contains("$id")) ids_.insert(object["$id"].dump());
        if (object.contains("components"))
            for (const JsonValue& c : object["components"])
                if (c.contains("$id")) ids_.insert(c["$id"].dump());
        if (object.contains("children"))
            for (const JsonValue& child : object["children"]) CollectIds(child);
    }

    // Checks one object and then its children, with the path growing on the way down: "Root", then
    // "Root/Arm". An object without a name shows as "?" so that its problems can still be placed.
    void GameObject(const JsonValue& object, const std::string& parent) {
        const std::string path = parent + (parent.empty() ? "" : "/") + object.value("name", std::string("?"));
        // The full list of keys an object may hold. A new key in the document format has to be
        // added here, or every object using it is reported.
        static const std::set<std::string> members = {"$id", "name", "activeSelf", "layer", "tag", "components", "children"};
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!members.count(it.key())) Problem(path, "a game object has no member '" + it.key() + "'");
        if (object.contains("components")) {
            for (const JsonValue& component : object["components"]) {
                const std::string name = component.value("$type", std::string());
                // A missing `$type` becomes an empty name and takes the same route as an unknown
                // one. The component is then skipped, because without its type there are no fields
                // to check its members against.
                const TypeInfo* type = TypeInfo::Find(name);
                if (!type || !type->IsComponent()) {
                    Problem(path, "names the component type '" + name + "', which does not exist");
                    continue;
                }
                // The location starts as the path and the type, "Root/Arm DM.X"; Record() appends
                // ".member" and Value() appends "[i]" as they go deeper.
                Record(component, *type, path + " " + name);
            }
        }
        if (object.contains("children"))
            for (const JsonValue& child : object["children"]) GameObject(child, path);
    }

    // Matches each JSON key with a reflected field and passes the value on to Value(), which calls
    // back here for nested records. An unknown key is reported and its value left alone, while its
    // siblings are still checked.
    void Record(const JsonValue& value, const TypeInfo& type, const std::string& where) {
        if (!value.is_object()) return;  // an encoding of its own
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Keys that begin with `$`, such as `$id` and `$type`, belong to the document format
            // and have no field behind them.
            if (!it.key().empty() && it.key()[0] == '$') continue;
            const Engine::FieldInfo* field = type.FindField(it.key());
            if (!field) {
                Problem(where, type.FullName().str() + " has no member '" + it.key() + "'");
                continue;
            }
            Value(it.value(), *field->kind, where.empty() ? it.key() : where + "." + it.key());
        }
    }

    // The field's declared kind decides how the JSON is read. Only names are checked: a value
    // whose shape does not fit its kind is passed over, as are the plain kinds that end in
    // `default`. Whether such values can really be read is left to the loading test.
    void Value(const JsonValue& value, const Engine::FieldKind& kind, const std::string& where) {
        using Engine::FieldCategory;
        switch (kind.category) {
            case FieldCategory::Record:
                // `kind.type` is a function that yields the type, so both the function and its
                // result are tested before use.
                if (kind.type && kind.type()) Record(value, *kind.type(), where);
                break;
            case FieldCategory::Pointer: {
                // A null pointer is written as something other than an object and has nothing
                // inside to check.
                if (!value.is_object() || !kind.element) break;
                const TypeInfo* declared = kind.element->type ? kind.element->type() : nullptr;
                // The declared type is the starting point, and a `$type` in the value replaces it
                // with a more specific one. With a declared base of DM.A, a `$type` of DM.B is
                // accepted only if DM.B exists and is a DM.A. With no declared type, existing is
                // enough.
                const TypeInfo* actual = declared;
                if (value.contains("$type")) {
                    actual = TypeInfo::Find(value["$type"].get<std::string>());
                    if (!actual || (declared && !actual->Is(*declared))) {
                        Problem(where, "names the type '" + value["$type"].get<std::string>() + "', which does not fit here");
                        break;
                    }
                }
                // With neither a declared type nor a `$type` there are no fields to compare with,
                // so the contents go unchecked.
                if (actual) Record(value, *actual, where);
                break;
            }
            case FieldCategory::List:
                if (value.is_array() && kind.element)
                    for (std::size_t i = 0; i < value.size(); ++i) Value(value[i], *kind.element, where + "[" + std::to_string(i) + "]");
                break;
            // A dictionary is stored as an array of objects with `key` and `value`. Both sides are
            // walked, since a key can hold a reference too; their places read "[2].key" and
            // "[2].value".
            case FieldCategory::Dictionary:
                if (value.is_array())
                    for (std::size_t i = 0; i < value.size(); ++i) {
                        if (kind.key && value[i].contains("key")) Value(value[i]["key"], *kind.key, where + "[" + std::to_string(i) + "].key");
                        if (kind.element && value[i].contains("value"))
                            Value(value[i]["value"], *kind.element, where + "[" + std::to_string(i) + "].value");
                    }
                break;
            case FieldCategory::ObjectRef:
                Reference(value, where);
                break;
            // An asset reference has no category of its own, so it is recognised by the name of
            // its C++ type. Renaming that type so that it no longer contains "AssetReference"
            // would silently end the check on these addresses. Other custom kinds are not looked
            // into.
            case FieldCategory::Custom:
                // Asset references are text keys of the catalogue.
                if (value.is_string() && kind.cppType &&
                    Engine::Detail::DemangledName(*kind.cppType).str().find("AssetReference") != std::string::npos)
                    Address(value.get<std::string>(), where);
                break;
            default: break;
        }
    }

    // A reference comes in three forms: a bare string is an address, `$asset` wraps an address,
    // and `$ref` points to an id within the same document. Anything else, null included, counts as
    // no reference and passes.
    void Reference(const JsonValue& value, const std::string& where) {
        if (value.is_string()) {
            Address(value.get<std::string>(), where);
        } else if (value.is_object() && value.contains("$ref")) {
            if (!ids_.count(value["$ref"].dump())) Problem(where, "refers to the id " + value["$ref"].dump() + ", which the document lacks");
        } else if (value.is_object() && value.contains("$asset")) {
            Address(value["$asset"].get<std::string>(), where);
        }
    }

    // An empty key means that no asset is set, which is allowed. Other keys may be addresses or
    // guids, as the set passed in holds both.
    void Address(const std::string& key, const std::string& where) {
        if (!key.empty() && !keys_.count(key)) Problem(where, "names the address '" + key + "', which no asset has");
    }

    const std::set<std::string>& keys_;
    std::vector<std::string>& problems_;
    std::string file_;
    // Holds the ids of the current document only. It is cleared at each start, so an id from one
    // file cannot satisfy a reference in the next.
    std::set<std::string> ids_;
};

// ---------------------------------------------------------------- the fixture

class CoverageTest : public Testing::EngineTest {
protected:
    // One row of the catalogue. A field the row lacks is an empty string, which the checks handle:
    // a row without a file, for example, is not opened.
    struct Entry {
        std::string address;
        std::string type;
        std::string file;
    };

    // The asset database is static and outlives a single test, so it is emptied before the engine
    // starts and again after it stops. Otherwise assets of another test could answer the lookups
    // here.
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Engine::AssetDatabase::SetContentRoot(Engine::String(DM_CONTENT_DIR));
        // A missing catalogue reads as empty text, which does not parse, so the exception fails
        // the test here instead of leaving it to run over no entries.
        const JsonValue catalogue = JsonValue::parse(ReadFile(std::string(DM_CONTENT_DIR) + "/catalogue.json"));
        for (const JsonValue& e : catalogue["assets"]) {
            entries.push_back({e.value("address", ""), e.value("type", ""), e.value("file", "")});
            // Content may name an asset by address or by guid, so both go into the one set of
            // known keys.
            keys.insert(e.value("address", ""));
            if (e.contains("guid")) keys.insert(e["guid"].get<std::string>());
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // These two types are stored as a hierarchy under `roots`; the other JSON assets are a single
    // record. The choice between Document() and Asset() rests on this.
    bool IsDocument(const Entry& e) const { return e.type == "Scene" || e.type == "Engine.GameObject"; }
    // Text assets are free text, so they are never parsed as JSON.
    bool IsText(const Entry& e) const { return e.type == "Engine.TextAsset"; }

    // Every loadable asset of the catalogue, loaded as the game loads it.
    void LoadAll() {
        // Each handle is pushed together with its address, so index i means the same asset in both
        // vectors. AddressOf() and the failure messages depend on that pairing. Scenes are not
        // loaded through this call; their documents are still walked by the first test.
        for (const Entry& e : entries) {
            if (e.type == "Scene") continue;
            handles.push_back(Engine::Addressables::LoadAssetAsync<Engine::Object>(e.address));
            addresses.push_back(e.address);
        }
        // The loads are asynchronous, so handles are read only after these steps. Loaded(),
        // Present(), AddressOf() and OfferedBeasts() all need LoadAll() to have run, and find
        // nothing without it.
        Step(3);
    }

    template <class T>
    std::vector<Ref<T>> Loaded() const {
        // An asset that failed to load, or is not a T, is left out without a message. Tests built
        // on this see a shorter list; the failure itself is reported by EveryAssetLoads.
        std::vector<Ref<T>> found;
        for (const auto& handle : handles)
            if (handle.Status() == Engine::AsyncOperationStatus::Succeeded)
                if (Ref<T> typed = handle.Result().As<T>()) found.push_back(typed);
        return found;
    }

    // The component kinds of `base` present in any loaded prefab.
    template <class Base>
    std::set<std::string> Present() const {
        // Records the runtime type of each component found, not `Base`. A derived effect therefore
        // counts for its own kind and does not cover the kind it derives from.
        std::set<std::string> present;
        for (const Ref<Engine::GameObject>& prefab : Loaded<Engine::GameObject>())
            for (const Ref<Base>& c : prefab->template GetComponentsInChildren<Base>(true)) present.insert(c->GetType().FullName().str());
        return present;
    }

    // The beasts the player meets: the battle prefabs of the identities the
    // biomes and quests offer, and the prefabs those name.
    std::vector<Ref<Engine::GameObject>> OfferedBeasts() const {
        // Works backwards from data to prefabs: the keys go into a set first, then the loaded
        // prefabs are filtered by it. A beast offered by several biomes and a quest thus appears
        // once, and the result follows the order of the catalogue.
        std::set<std::string> prefabs;
        auto add = [&](const Ref<DM::BeastIdentity>& identity) {
            // Identity slots may be empty, so null is skipped here once for all callers.
            if (identity) prefabs.insert(identity->battlePrefab.RuntimeKey().str());
        };
        for (const auto& biome : Loaded<DM::BiomeData>())
            for (const DM::BiomeBeastData& entry : biome->beasts) {
                add(entry.shardIdentity);
                add(entry.secondIdentity);
                add(entry.thirdIdentity);
                add(entry.arcaneIdentity);
            }
        for (const auto& quest : Loaded<DM::QuestData>()) add(quest->beastIdentity);
        std::vector<Ref<Engine::GameObject>> beasts;
        for (const Ref<Engine::GameObject>& prefab : Loaded<Engine::GameObject>())
            if (prefab->GetComponent<DM::Battle::Beast>() && prefabs.count(AddressOf(prefab))) beasts.push_back(prefab);
        return beasts;
    }

    // Gives an empty string for an unknown address.
    std::string FileOf(const std::string& address) const {
        for (const Entry& e : entries)
            if (e.address == address) return e.file;
        return "";
    }

    // Finds the asset by comparing it with the result of each successful handle, so it knows only
    // objects that LoadAll() loaded. Others give an empty string. The scan is linear, which
    // matters if it is called inside nested loops.
    std::string AddressOf(const Ref<Engine::Object>& asset) const {
        for (std::size_t i = 0; i < handles.size(); ++i)
            if (handles[i].Status() == Engine::AsyncOperationStatus::Succeeded && handles[i].Result() == asset) return addresses[i];
        return "";
    }

    // Kinds of `universe` that none of `reached` covers, less those the tables excuse.
    static std::vector<std::string> Gaps(const std::set<std::string>& universe, const std::set<std::string>& reached) {
        // With a universe of {A, B, C}, A reached and B in one of the tables, the result is just
        // {C}. All the tables apply to every universe; labels such as "Grid" or "TileType 2" are
        // in none of them and so are never excused.
        std::vector<std::string> gaps;
        for (const std::string& kind : universe)
            if (!reached.count(kind) && !kBaseKinds.count(kind) && !kTestOnlyKinds.count(kind) && !kPendingKitKinds.count(kind))
                gaps.push_back(kind);
        return gaps;
    }

    // Puts each item on its own indented line, starting with a newline, so the result can follow
    // straight after a heading. An empty list gives an empty string.
    static std::string Join(const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& s : items) out += "\n  " + s;
        return out;
    }

    std::vector<Entry> entries;
    std::set<std::string> keys;
    std::vector<Engine::AsyncOperationHandle<Engine::Object>> handles;
    std::vector<std::string> addresses;
};

// ---------------------------------------------------------------- the checks

TEST_F(CoverageTest, DocumentsNameOnlyTypesMembersAndAddressesThatExist) {
    // Problems are gathered across the whole catalogue and asserted once at the end, so a single
    // run lists them all instead of stopping at the first bad file.
    std::vector<std::string> problems;
    DocumentWalk walk(keys, problems);
    for (const Entry& e : entries) {
        if (IsText(e) || e.file.empty()) continue;
        // A scene has no registered type to look up and stays null; Document() needs none. For the
        // rest a null type is a problem, and the `continue` keeps it from being dereferenced in
        // the call to Asset().
        const TypeInfo* type = e.type == "Scene" ? nullptr : TypeInfo::Find(e.type);
        if (e.type != "Scene" && !type) {
            problems.push_back("catalogue: " + e.address + " has the type '" + e.type + "', which does not exist");
            continue;
        }
        const std::string text = ReadFile(std::string(DM_CONTENT_DIR) + "/" + e.file);
        if (text.empty()) {
            problems.push_back("catalogue: " + e.address + " names the file " + e.file + ", which is missing or empty");
            continue;
        }
        JsonValue doc;
        // A file that does not parse is noted and the loop goes on, so one broken document does
        // not hide the problems of the others.
        try {
            doc = JsonValue::parse(text);
        } catch (const std::exception& ex) {
            problems.push_back(e.file + ": not JSON: " + ex.what());
            continue;
        }
        if (IsDocument(e))
            walk.Document(e.file, doc);
        else
            walk.Asset(e.file, doc, *type);
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << Join(problems);
}

TEST_F(CoverageTest, EveryAssetLoads) {
    // The capture has to exist before the loading starts, or errors logged during it would not be
    // counted.
    Testing::LogCapture log;
    LoadAll();
    std::vector<std::string> failed;
    // A failed handle may or may not carry an exception, so its text is added only when there is
    // one; the address alone still shows which asset failed.
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i].Status() != Engine::AsyncOperationStatus::Succeeded)
            failed.push_back(addresses[i] + (handles[i].OperationException()
                                                 ? ": " + Engine::DescribeException(handles[i].OperationException()).str()
                                                 : ""));
    EXPECT_TRUE(failed.empty()) << Join(failed);
    // Checked apart from the handles, because a load can succeed and still log an error on the
    // way.
    EXPECT_EQ(log.ErrorCount(), 0);
}

// A fight waits at every animation a trigger starts for the clip's own event
// to release it: a trigger a beast's controller lacks, or a clip without its
// ending event, holds the fight for ever.
TEST_F(CoverageTest, EveryOfferedBeastAnswersEveryTriggerItsBrainSets) {
    LoadAll();
    const std::vector<Ref<Engine::GameObject>> beasts = OfferedBeasts();
    // Guards against an empty pass: if the biomes and quests led to no beasts, the loop below
    // would check nothing and the test would succeed.
    ASSERT_GE(beasts.size(), 5u);
    for (const Ref<Engine::GameObject>& beast : beasts) {
        // Failures further down do not name the beast or the trigger themselves; this trace and
        // the inner one supply them.
        SCOPED_TRACE(AddressOf(beast));
        Ref<DM::BeastBrain> brain = beast->GetComponent<DM::BeastBrain>();
        // The fatal ASSERT form is used where the next lines dereference the value. It ends the
        // whole test, so the beasts after a broken one are not checked in that run.
        ASSERT_TRUE(brain);
        auto controller = beast->GetComponent<Engine::Animator>()->runtimeAnimatorController().As<Engine::AnimatorController>();
        ASSERT_TRUE(controller);
        // Every beast must answer these four, whatever its brain: two opening plans and the
        // rampage and stunned triggers. Those of the brain's own table row are appended.
        std::vector<std::string> triggers = {DM::FightManager::kStandardOpeningPlan, DM::FightManager::kAdvantageOpeningPlan,
                                             DM::Battle::Beast::kRampageTrigger, DM::Battle::Beast::kStunnedTrigger};
        auto own = kBrainTriggers.find(brain->GetType().FullName().str());
        if (own != kBrainTriggers.end()) triggers.insert(triggers.end(), own->second.begin(), own->second.end());
        std::set<std::string> parameters;
        for (const auto& p : controller->parameters) parameters.insert(p.name.str());
        for (const std::string& trigger : triggers) {
            SCOPED_TRACE(trigger);
            // Stands before the skip below, so the frog's set-up triggers must be declared as
            // well, although no state is expected for them.
            EXPECT_TRUE(parameters.count(trigger));
            if (!StartsAnAnimation(trigger)) continue;
            // Each state a transition on this trigger enters ends what waits in it.
            int states = 0;
            // Only transitions from any state on the first layer count. A trigger wired solely to
            // a transition out of one particular state leaves `states` at 0 and fails. One
            // matching condition is enough, even if the transition has others.
            for (const auto& any : controller->layers[0]->anyStateTransitions) {
                bool onTrigger = false;
                for (const auto& c : any->conditions) onTrigger = onTrigger || c.parameter == Engine::String(trigger);
                if (!onTrigger) continue;
                ++states;
                const Engine::AnimatorState* state = controller->layers[0]->FindState(any->destinationState);
                ASSERT_TRUE(state);
                // The state must play a clip directly; another kind of motion makes the cast null
                // and stops the test, as it has no event list to read here.
                auto clip = state->motion.As<Engine::AnimationClip>();
                ASSERT_TRUE(clip);
                std::set<std::string> events;
                for (const auto& e : clip->events()) events.insert(e.functionName.str());
                // The ending event depends on what the fight waits for. A rampage ends with its
                // own signal, a stun needs both its set-up signal and the turn's end, and every
                // other plan needs the turn's end alone.
                if (trigger == DM::Battle::Beast::kRampageTrigger) {
                    EXPECT_TRUE(events.count("Signal_RampageFinished"));
                } else if (trigger == DM::Battle::Beast::kStunnedTrigger) {
                    EXPECT_TRUE(events.count("Signal_StunnedSetup") && events.count("Signal_TurnResolved"));
                } else {
                    EXPECT_TRUE(events.count("Signal_TurnResolved")) << any->destinationState.str();
                }
                // A second pass, because here the parameter matters as well as the name: each
                // strike event names an attack that must exist in this beast's hierarchy.
                for (const auto& e : clip->events()) {
                    if (e.functionName != Engine::String("Signal_TriggerAttack")) continue;
                    EXPECT_TRUE(HasAttack(beast, e.stringParameter))
                        << "the clip strikes " << e.stringParameter.str() << ", which the beast lacks";
                }
            }
            // Without this, a trigger that is declared but used by no transition would pass, since
            // the checks on clips never run for it.
            EXPECT_GT(states, 0) << "no state plays on the trigger";
        }
    }
}

TEST_F(CoverageTest, EveryBeastKindIsMetInPlay) {
    LoadAll();
    const std::vector<Ref<Engine::GameObject>> beasts = OfferedBeasts();
    std::set<std::string> brains, patterns, tiles;
    // The prefabs a beast names (a minibeast it would spawn) come with it.
    std::vector<Ref<Engine::GameObject>> met = beasts;
    for (const Ref<Engine::GameObject>& beast : beasts) {
        // The beast's document is searched as raw text for the other prefab's address. The
        // surrounding quotes make it a whole match: "egg" is not found inside "eggshell". The loop
        // runs over `beasts`, not the growing `met`, so this goes one step deep: prefabs named
        // only by an added one are not followed.
        const std::string text = ReadFile(std::string(DM_CONTENT_DIR) + "/" + FileOf(AddressOf(beast)));
        for (const Ref<Engine::GameObject>& prefab : Loaded<Engine::GameObject>())
            if (prefab->GetComponent<DM::BeastBrain>() && std::find(met.begin(), met.end(), prefab) == met.end() &&
                text.find("\"" + AddressOf(prefab) + "\"") != std::string::npos)
                met.push_back(prefab);
    }
    for (const Ref<Engine::GameObject>& beast : met) {
        for (const auto& brain : beast->GetComponentsInChildren<DM::BeastBrain>(true)) brains.insert(brain->GetType().FullName().str());
        // Tile kinds are compared as labels made from the number, so a type of 2 becomes "TileType
        // 2", matching the labels built for the full set below.
        for (const auto& data : beast->GetComponentsInChildren<DM::TileData>(true))
            tiles.insert("TileType " + std::to_string(static_cast<int>(data->type)));
        // A pattern counts as met when its flag is on, and one generator may count for several.
        // Whether the pattern is then picked when scales are generated is not tested.
        for (const auto& generator : beast->GetComponentsInChildren<DM::ScalePatternGenerator>(true)) {
            if (generator->enableSingle) patterns.insert("Single");
            if (generator->enableGrid) patterns.insert("Grid");
            if (generator->enableHex) patterns.insert("Hex");
            if (generator->enableCircles) patterns.insert("Circles");
            if (generator->enablePenroseP3) patterns.insert("PenroseP3");
        }
    }
    // Comparing with an empty vector, instead of asking for emptiness, makes a failure print the
    // kinds that are missing.
    EXPECT_EQ(Gaps(ConcreteKinds(Engine::TypeOf<DM::BeastBrain>()), brains), std::vector<std::string>{})
        << "brains no offered beast carries";
    const std::set<std::string> allPatterns = {"Single", "Grid", "Hex", "Circles", "PenroseP3"};
    EXPECT_EQ(Gaps(allPatterns, patterns), std::vector<std::string>{}) << "scale patterns that shaped no offered beast";
    std::set<std::string> allTiles;
    // The range 0 to 4 is written by hand. A tile kind with a higher number joins the check only
    // once this bound is raised.
    for (int t = 0; t <= 4; ++t) allTiles.insert("TileType " + std::to_string(t));
    EXPECT_EQ(Gaps(allTiles, tiles), std::vector<std::string>{}) << "tile kinds no offered beast has";
}

TEST_F(CoverageTest, EveryKitKindIsReachedByTheShippedKits) {
    LoadAll();
    std::map<std::string, std::vector<std::string>> gaps;
    std::set<std::string> reachedPending;
    // Looks both ways for one family: kinds in the universe that nothing reaches become gaps, and
    // reached kinds still listed as pending are collected. If DM.ScavengeEffect appeared in a
    // prefab it would make no gap, but it would land in `reachedPending` and fail the test until
    // its row is removed.
    auto check = [&](const std::string& family, const std::set<std::string>& universe, const std::set<std::string>& reached) {
        for (const std::string& kind : Gaps(universe, reached)) gaps[family].push_back(kind);
        for (const std::string& kind : reached)
            if (kPendingKitKinds.count(kind)) reachedPending.insert(kind);
    };
    check("effect kind", ConcreteKinds(Engine::TypeOf<DM::PlayerAbilityEffect>()), Present<DM::PlayerAbilityEffect>());
    check("status effect", ConcreteKinds(Engine::TypeOf<DM::StatusEffect>()), Present<DM::StatusEffect>());
    check("status field", ConcreteKinds(Engine::TypeOf<DM::StatusFieldEffect>()), Present<DM::StatusFieldEffect>());

    // A beast condition is reached when a shipped ability builds it up.
    std::set<std::string> conditions, builtUp;
    // Conditions are numbers, not types, so their universe is spelt out as labels from 0 to 4. A
    // condition with a higher number needs this bound raised.
    for (int c = 0; c <= 4; ++c) conditions.insert("BeastCondition " + std::to_string(c));
    for (const Ref<Engine::GameObject>& prefab : Loaded<Engine::GameObject>())
        for (const auto& effect : prefab->GetComponentsInChildren<DM::BuildupConditionEffect>(true))
            builtUp.insert("BeastCondition " + std::to_string(static_cast<int>(effect->conditionType)));
    check("beast condition", conditions, builtUp);

    // A consumable is reached when its battle side is a consumable with its own ability.
    std::set<std::string> consumables, fightable;
    // Consumables are separate data assets and not types, so each is labelled by its address. The
    // universe is whatever was loaded, and a new consumable is covered without any change here.
    for (const auto& data : Loaded<DM::ConsumableData>()) {
        const std::string name = "Consumable " + AddressOf(data);
        consumables.insert(name);
        // Three links must hold: a loaded prefab at the address the data names, a Consumable on
        // its root, and an ability that is a ConsumableAbility. If one is broken, the label stays
        // out of `fightable` and shows up as a gap.
        for (const Ref<Engine::GameObject>& prefab : Loaded<Engine::GameObject>())
            if (AddressOf(prefab) == data->battlePrefab.RuntimeKey().str())
                if (Ref<DM::Consumable> c = prefab->GetComponent<DM::Consumable>())
                    if (c->ability.As<DM::ConsumableAbility>()) fightable.insert(name);
    }
    check("consumable", consumables, fightable);

    // An entry of `gaps` is created only when a kind is pushed, so an empty map means that no
    // family has a gap, and each heading printed has at least one kind under it.
    std::string message;
    for (const auto& [family, kinds] : gaps) message += "\n" + family + "s reached by no shipped content:" + Join(kinds);
    EXPECT_TRUE(gaps.empty()) << message;
    EXPECT_TRUE(reachedPending.empty()) << "reached now, so no longer pending:"
                                        << Join(std::vector<std::string>(reachedPending.begin(), reachedPending.end()));
}

} // namespace
