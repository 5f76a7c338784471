// Action assets: reading JSON, lookups by name, control schemes, enabling per
// asset, map and action, binding masks and device restrictions, copies,
// destruction, and clear errors for bad definitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "input_fixture.h"

namespace {

using namespace Engine;
using Testing::PhaseLog;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One definition text drives most of the tests below, and its irregular spots are there to be
// checked. Both maps hold a Cancel bound to Escape, EndTurn gives its type as a number and one
// binding in two groups, the UI bindings name no group, and the second scheme leaves out its
// binding group. Aim mixes a plain stick binding with a composite that has only up and down parts.
// Changing an entry shifts the counts, indices and orders that the tests expect.
const char* const kControls = R"({
  "name": "Controls",
  "actionMaps": [
    { "name": "Battle", "actions": [
        { "name": "Cancel", "type": "Button", "bindings": [
            { "path": "<Keyboard>/escape", "groups": "Standard" },
            { "path": "<Gamepad>/buttonEast", "groups": "Gamepad" } ] },
        { "name": "EndTurn", "type": 1, "bindings": [
            { "path": "<Keyboard>/enter", "groups": "Standard" },
            { "path": "<Gamepad>/start", "groups": "Gamepad;Standard" } ] },
        { "name": "Aim", "type": "Value", "expectedControlType": "Vector2", "bindings": [
            { "path": "<Gamepad>/leftStick", "groups": "Gamepad" },
            { "name": "WASD", "path": "2DVector", "isComposite": true },
            { "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true, "groups": "Standard" },
            { "name": "down", "path": "<Keyboard>/s", "isPartOfComposite": true, "groups": "Standard" } ] } ] },
    { "name": "UI", "actions": [
        { "name": "Submit", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
        { "name": "Point", "type": "PassThrough", "bindings": [ { "path": "<Pointer>/position" } ] } ] }
  ],
  "controlSchemes": [
    { "name": "Standard", "bindingGroup": "Standard",
      "deviceRequirements": [ { "controlPath": "<Keyboard>" }, { "controlPath": "<Mouse>", "isOptional": true } ] },
    { "name": "Gamepad", "deviceRequirements": [ { "controlPath": "<Gamepad>" } ] }
  ]
})";

// Each test gets its own devices and an asset freshly read from the shared text, so enabling,
// masking or destroying it in one test cannot reach another.
class InputActionAssets : public Testing::InputTest {
protected:
    // The base set-up has to run before devices are added. Tests that count controls rely on
    // exactly one keyboard and one gamepad here: Battle/Cancel then resolves to two controls,
    // Escape and the east button.
    void SetUp() override {
        InputTest::SetUp();
        keyboard = Harness::AddDevice<Keyboard>();
        pad = Harness::AddDevice<Gamepad>();
        asset = InputActionAsset::FromJson(kControls);
    }

    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<Gamepad> pad;
    std::shared_ptr<InputActionAsset> asset;
    // Take hands out the entries gathered since the last Take and empties the log, so each
    // expectation covers only what happened in between.
    PhaseLog log;
};

TEST_F(InputActionAssets, ReadsMapsActionsBindingsAndSchemes) {
    EXPECT_EQ(asset->name(), "Controls");
    ASSERT_EQ(asset->actionMaps().size(), 2u);
    auto battle = asset->actionMaps()[0];
    EXPECT_EQ(battle->name(), "Battle");
    EXPECT_EQ(battle->asset(), Ref<InputActionAsset>(asset));
    ASSERT_EQ(battle->actions().size(), 3u);
    auto aim = battle->actions()[2];
    EXPECT_EQ(aim->type(), InputActionType::Value);
    EXPECT_EQ(battle->actions()[1]->type(), InputActionType::Button) << "types may be given as numbers";
    EXPECT_EQ(aim->expectedControlType(), "Vector2");
    EXPECT_EQ(aim->actionMap(), battle);
    // The composite takes an entry of its own beside its parts: stick, 2DVector, up and down make
    // four.
    ASSERT_EQ(aim->bindings().size(), 4u);
    EXPECT_TRUE(aim->bindings()[1].isComposite());
    EXPECT_TRUE(aim->bindings()[2].isPartOfComposite());
    // The JSON binding does not name its action; the reader fills it in from the action that
    // encloses it.
    EXPECT_EQ(aim->bindings()[2].action(), "Aim");
    // The map's list joins those of its actions: 2 for Cancel, 2 for EndTurn and 4 for Aim give 8.
    EXPECT_EQ(battle->bindings().size(), 8u);
    EXPECT_EQ(aim->ToString(), "Battle/Aim");

    ASSERT_EQ(asset->controlSchemes().size(), 2u);
    EXPECT_EQ(asset->controlSchemes()[1].bindingGroup(), "Gamepad") << "the binding group defaults to the name";
    EXPECT_TRUE(asset->controlSchemes()[0].deviceRequirements()[1].isOptional());
}

TEST_F(InputActionAssets, LookupsByName) {
    // A bare name is searched through the maps in order, while "UI/Cancel" picks the map first.
    // With a Cancel in both maps, swapping the maps in the JSON would change what the bare name
    // finds.
    auto battleCancel = asset->FindAction("Cancel");
    auto uiCancel = asset->FindAction("UI/Cancel");
    EXPECT_EQ(battleCancel, asset->FindActionMap("Battle")->FindAction("Cancel")) << "the first map holding it wins";
    EXPECT_NE(battleCancel, uiCancel);
    EXPECT_EQ(uiCancel->actionMap()->name(), "UI");
    EXPECT_EQ(asset->FindActionMap("battle"), asset->actionMaps()[0]) << "names compare ignoring case";
    EXPECT_EQ((*asset)["endturn"], asset->FindAction("EndTurn"));

    // A failed lookup has three outcomes: null by default, ArgumentException when the second
    // argument is true, and KeyNotFoundException from the index operator, which has no way to ask
    // for null.
    EXPECT_EQ(asset->FindActionMap("Tracking"), nullptr);
    EXPECT_EQ(asset->FindAction("Jump"), nullptr);
    EXPECT_EQ(asset->FindAction("UI/Jump"), nullptr);
    EXPECT_THROW(asset->FindActionMap("Tracking", true), ArgumentException);
    EXPECT_THROW(asset->FindAction("Jump", true), ArgumentException);
    EXPECT_THROW(asset->FindActionMap("UI")->FindAction("Jump", true), ArgumentException);
    EXPECT_THROW((*asset)["Jump"], KeyNotFoundException);
    EXPECT_THROW((*asset->FindActionMap("UI"))["Jump"], KeyNotFoundException);

    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("standard"), 0);
    EXPECT_EQ(asset->FindControlSchemeIndex("NintendoSwitch"), -1);
    EXPECT_FALSE(asset->FindControlScheme("NintendoSwitch").has_value());

    EXPECT_TRUE(asset->Contains(uiCancel));
    // The second asset also has a UI/Cancel, so the refusal shows that Contains goes by the action
    // object itself and not by its name.
    auto other = InputActionAsset::FromJson(kControls);
    EXPECT_FALSE(other->Contains(uiCancel));
    EXPECT_FALSE(asset->Contains(nullptr));

    // Enumeration goes map by map and keeps the order of the definition within each map.
    std::vector<std::string> names;
    for (const auto& a : asset->GetEnumerator()) names.push_back(a->ToString().str());
    EXPECT_THAT(names, ElementsAre("Battle/Cancel", "Battle/EndTurn", "Battle/Aim", "UI/Submit", "UI/Cancel", "UI/Point"));
}

TEST_F(InputActionAssets, EnablingIsPerAssetMapAndAction) {
    auto ui = asset->FindActionMap("UI");
    auto battleCancel = asset->FindAction("Battle/Cancel");
    EXPECT_FALSE(asset->enabled()) << "a new asset is disabled";
    // Enabling one map is enough for the asset to report itself enabled, although the Battle map
    // stays off.
    ui->Enable();
    EXPECT_TRUE(ui->enabled());
    EXPECT_TRUE(asset->FindAction("UI/Cancel")->enabled());
    EXPECT_FALSE(battleCancel->enabled()) << "same name, other map";
    EXPECT_TRUE(asset->enabled());

    // Two assets made from the same text are independent.
    auto other = InputActionAsset::FromJson(kControls);
    // Everything in the second asset is switched on and then a single action off again, which
    // leaves its Battle/Cancel as the only one of its two Cancel actions that may answer Escape.
    other->Enable();
    other->FindAction("UI/Cancel")->Disable();
    EXPECT_TRUE(asset->FindAction("UI/Cancel")->enabled());
    PhaseLog mine;
    PhaseLog theirs;
    mine.Watch(asset->FindAction("UI/Cancel"));
    theirs.Watch(other->FindAction("UI/Cancel"));
    // Both Cancel actions write to the same log, so if the disabled one still fired, the pair of
    // phases would show up twice.
    theirs.Watch(other->FindAction("Battle/Cancel"));
    Harness::Press(keyboard->escapeKey());
    Step();
    EXPECT_THAT(mine.Take(), ElementsAre("started 1", "performed 1"));
    EXPECT_THAT(theirs.Take(), ElementsAre("started 1", "performed 1")) << "only the other asset's Battle/Cancel";

    // Escape is still held here, so disabling the asset is what ends the press, and the cancel
    // arrives without another Step.
    asset->Disable();
    EXPECT_FALSE(asset->enabled());
    EXPECT_THAT(mine.Take(), ElementsAre("canceled 0"));
}

TEST_F(InputActionAssets, BindingMaskSelectsAGroup) {
    auto cancel = asset->FindAction("Battle/Cancel");
    auto endTurn = asset->FindAction("Battle/EndTurn");
    log.Watch(cancel);
    asset->Enable();
    EXPECT_EQ(cancel->controls().size(), 2u);

    // A new mask takes effect at once: the control lists below are already narrowed with no Step
    // in between, even though the asset is enabled.
    asset->bindingMask(InputBinding::MaskByGroup("Gamepad"));
    EXPECT_THAT(cancel->controls(), ElementsAre(&pad->buttonEast()));
    EXPECT_THAT(endTurn->controls(), ElementsAre(&pad->startButton())) << "a binding in several groups";
    EXPECT_TRUE(asset->FindAction("UI/Submit")->controls().empty()) << "a binding without groups is masked out";

    // Both Cancel controls go down, but only the gamepad button is still bound. It therefore
    // becomes the active control, and it is the one the next mask takes away.
    Harness::Press(keyboard->escapeKey());
    Harness::Press(pad->buttonEast());
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started 1", "performed 1"));
    EXPECT_EQ(cancel->activeControl(), &pad->buttonEast());

    // Masking out the driving control while it is held cancels the action.
    asset->bindingMask(InputBinding::MaskByGroup("Standard"));
    // The cancel comes from setting the mask, without a Step. Escape has been held all along and
    // is now the only bound control, yet it starts nothing by itself here.
    EXPECT_THAT(log.Take(), ElementsAre("canceled 0"));
    EXPECT_THAT(cancel->controls(), ElementsAre(&keyboard->escapeKey()));

    // Clearing the mask brings back bindings without groups, which no group mask can select.
    asset->bindingMask(std::nullopt);
    EXPECT_EQ(asset->FindAction("UI/Submit")->controls().size(), 1u);
}

TEST_F(InputActionAssets, DeviceRestriction) {
    auto second = Harness::AddDevice<Gamepad>();
    auto cancel = asset->FindAction("Battle/Cancel");
    // The list holds only the second gamepad, so the Escape binding drops out together with the
    // first gamepad and a single control is left.
    asset->devices(std::vector<std::shared_ptr<InputDevice>>{second});
    EXPECT_THAT(cancel->controls(), ElementsAre(&second->buttonEast()));
    asset->devices(std::nullopt);
    // Without the restriction the gamepad binding matches both pads: Escape plus two east buttons
    // make three.
    EXPECT_EQ(cancel->controls().size(), 3u);
}

TEST_F(InputActionAssets, CompositePartsFollowTheMask) {
    auto aim = asset->FindAction("Battle/Aim");
    log.Watch(aim);
    // The composite entry itself has no group, yet its parts keep working under the mask. Only the
    // groups of the parts decide, unlike UI/Submit, whose plain binding without groups is masked
    // out.
    asset->bindingMask(InputBinding::MaskByGroup("Standard"));
    aim->Enable();
    // S is the down part and nothing else is pressed, which gives (0,-1). Had the stick still been
    // bound, its (1,0) would have appeared in the log as well.
    Harness::Press(*keyboard->FindKey("s"));
    Harness::Set(pad->leftStick(), Vector2(1.0f, 0.0f));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started (0,-1)", "performed (0,-1)")) << "the stick is masked out";
}

TEST_F(InputActionAssets, DestroyingTheAssetDisablesItsActions) {
    auto cancel = asset->FindAction("Battle/Cancel");
    log.Watch(cancel);
    asset->Enable();
    Harness::Press(pad->buttonEast());
    Step();
    // Drops the entries of the press, so that only the cancel caused by the destruction remains to
    // be checked.
    log.Take();
    Ref<InputActionAsset> ref(asset);
    Object::Destroy(ref);
    EXPECT_TRUE(cancel->enabled()) << "destruction waits for the end of the frame";
    // Finishing the frame carries out the pending destruction, which disables the actions and so
    // cancels the button that is still held.
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("canceled 0"));
    EXPECT_FALSE(cancel->enabled());
    // The reference compares equal to null although the fixture's shared pointer still keeps the
    // object's memory alive. Being destroyed and being freed are separate things.
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(cancel->name(), "Cancel") << "kept references stay usable";
}

// The member-table copy (what Instantiate and content documents use).
TEST_F(InputActionAssets, MemberTableCopyMakesAFreshAsset) {
    // The source is enabled first so that the check on the copy means something: a copy that took
    // over the state would come out enabled.
    asset->FindActionMap("UI")->Enable();
    auto copy = std::make_shared<InputActionAsset>();
    CopyContext ctx;
    TypeOf<InputActionAsset>().CopyFields(asset.get(), copy.get(), ctx);
    auto copiedCancel = copy->FindAction("UI/Cancel");
    ASSERT_NE(copiedCancel, nullptr);
    // The copy must own new action objects. If it shared them, enabling an action in one asset
    // would enable it in the other.
    EXPECT_NE(copiedCancel, asset->FindAction("UI/Cancel"));
    EXPECT_FALSE(copiedCancel->enabled()) << "state is not copied";
    EXPECT_TRUE(copy->Contains(copiedCancel));
    // The links from action to map to asset have to be rebuilt to lead to the copy and not back to
    // the source.
    EXPECT_EQ(copiedCancel->actionMap()->asset(), Ref<InputActionAsset>(copy));
    EXPECT_EQ(copy->FindAction("Battle/Aim")->bindings().size(), 4u);
    EXPECT_EQ(copy->FindControlSchemeIndex("Gamepad"), 1);
}

TEST_F(InputActionAssets, BuildingInCode) {
    auto made = std::make_shared<InputActionAsset>();
    made->name("Made");
    auto map = made->AddActionMap("Player");
    // The last argument becomes the groups of the binding made from the path, which is checked
    // below.
    auto jump = map->AddAction("Jump", InputActionType::Button, "<Keyboard>/space", String(), String(), "KeyboardMouse");
    made->AddControlScheme(InputControlScheme("KeyboardMouse", {DeviceRequirement("<Keyboard>")}));
    EXPECT_EQ(made->FindAction("Player/Jump"), jump);
    EXPECT_EQ(jump->bindings()[0].groups(), "KeyboardMouse");

    // A name already taken, even in different case, is an InvalidOperationException, while an
    // empty name is an ArgumentException. Maps and actions follow the same split.
    EXPECT_THROW(made->AddActionMap("player"), InvalidOperationException);
    EXPECT_THROW(made->AddActionMap(""), ArgumentException);
    EXPECT_THROW(map->AddAction("JUMP"), InvalidOperationException);
    EXPECT_THROW(map->AddAction(String()), ArgumentException);
    EXPECT_THROW(made->AddControlScheme(InputControlScheme("keyboardmouse", {})), InvalidOperationException);
    // The path has no closing bracket. Scheme paths are parsed when the scheme is added, so the
    // mistake shows up here and not when devices are matched.
    EXPECT_THROW(made->AddControlScheme(InputControlScheme("Bad", {DeviceRequirement("<Keyboard")})), ArgumentException);
    map->Enable();
    EXPECT_THROW(map->AddAction("Duck"), InvalidOperationException) << "an enabled map takes no new action";
}

TEST_F(InputActionAssets, BadDefinitionsSayWhatAndWhere) {
    // Each case pairs a definition with a part of the message it must cause. Only that part is
    // compared, so the wording around it may change freely.
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Many fragments include the place of the mistake, written as a path with indices from zero: a
    // bad type in the first action of the first map reads "actionMaps[0].actions[0].type".
    // Duplicate names differ only in case, since names compare ignoring case.
    const Case cases[] = {
        {R"({"actionMaps": [)", "malformed at byte"},
        {R"([1, 2])", "expected an object"},
        {R"({"actionMaps": {}})", "actionMaps: expected an array"},
        {R"({"actionMaps": [{"actions": []}]})", "actionMaps[0]: the member \"name\" is missing"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "type": "Toggle"}]}]})",
         "actionMaps[0].actions[0].type: unknown action type \"Toggle\""},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "type": 7}]}]})", "expected 0 (Value)"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": 5}]}]})", "actions[0].name: expected a string"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "bindings": [{"path": "<Keyboard>/a", "isComposite": "yes"}]}]}]})",
         "bindings[0].isComposite: expected true or false"},
        {R"({"actionMaps": [{"name": "A"}, {"name": "a"}]})", "two action maps are named 'a'"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X"}, {"name": "x"}]}]})", "two actions named 'x'"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "bindings": [{"name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true}]}]}]})",
         "follows no composite binding"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "bindings": [{"path": "3DVector", "isComposite": true}]}]}]})",
         "unknown composite '3DVector'"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "bindings": [{"path": "1DAxis", "isComposite": true}, {"name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true}]}]}]})",
         "composite part named 'up'"},
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "bindings": [{"path": "<Keyboard/space"}]}]}]})",
         "Action 'A/X': Cannot read control path '<Keyboard/space'"},
        {R"({"controlSchemes": [{"name": "S", "deviceRequirements": [{"controlPath": "<Gamepad"}]}]})", "Cannot read control path"},
        {R"({"controlSchemes": [{"name": "S"}, {"name": "s"}]})", "two control schemes are named 's'"},
        {R"({"controlSchemes": [{"deviceRequirements": []}]})", "controlSchemes[0]: the member \"name\" is missing"},
        // Read strictly: a misspelt member would drop what it holds.
        {R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "bindigs": []}]}]})",
         "actionMaps[0].actions[0]: unknown member 'bindigs'."},
        {R"({"controlSchemes": [{"name": "S", "deviceRequirements": [{"controlPath": "<Mouse>", "optional": true}]}]})",
         "controlSchemes[0].deviceRequirements[0]: unknown member 'optional'."},
        {R"({"name": "C", "maps": []})", "the document: unknown member 'maps'."},
    };
    for (const Case& c : cases) {
        try {
            InputActionAsset::FromJson(c.json);
            // Reached only when the definition was accepted. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ArgumentException& e) {
            // An exception of another type is not caught here, so every case must fail with
            // ArgumentException or a type derived from it.
            EXPECT_THAT(std::string(e.what()), HasSubstr(c.fragment)) << c.json;
        }
    }
    // A default-constructed String is refused with its own exception type, whereas "{}" is a valid
    // definition that simply has no maps.
    EXPECT_THROW(InputActionAsset::FromJson(String()), ArgumentNullException);
    auto empty = InputActionAsset::FromJson("{}");
    EXPECT_TRUE(empty->actionMaps().empty());
}

// The asset kind: a content file read through the catalogue.
TEST_F(InputActionAssets, LoadsFromContent) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from writing into each other's
    // directory.
    fs::path root = fs::temp_directory_path() / ("dm_input_content_" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The stream is a temporary that closes at the end of the statement, so each file is
    // completely written before anything reads it.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(root / name) << text; };
    // The catalogue ties an address to a type and a file; the loads below give only the address
    // and the type.
    write("catalogue.json", R"({ "assets": [
        { "address": "input/controls", "type": "Engine.InputActionAsset", "file": "controls.inputactions" },
        { "address": "input/broken", "type": "Engine.InputActionAsset", "file": "broken.inputactions" } ] })");
    write("controls.inputactions", kControls);
    write("broken.inputactions", R"({"actionMaps": [{"name": "A", "actions": [{"name": "X", "type": "Toggle"}]}]})");
    AssetDatabase::SetContentRoot(root.string());

    auto good = Addressables::LoadAssetAsync<InputActionAsset>("input/controls");
    auto bad = Addressables::LoadAssetAsync<InputActionAsset>("input/broken");
    // Both loads are under way together and finish over later steps, so their results may be read
    // only after this wait.
    StepUntil([&] { return good.IsDone() && bad.IsDone(); }, 10);
    ASSERT_EQ(good.Status(), AsyncOperationStatus::Succeeded);
    // The text names the asset "Controls", but once loaded it is called "controls", like its file
    // without the extension. The name inside the JSON does not survive loading from content.
    EXPECT_EQ(good.Result()->name(), "controls");
    EXPECT_NE(good.Result()->FindAction("UI/Submit"), nullptr);
    ASSERT_EQ(bad.Status(), AsyncOperationStatus::Failed);
    try {
        // The failure is stored as an exception pointer, and rethrowing it is the way to reach its
        // message.
        std::rethrow_exception(bad.OperationException());
    } catch (const std::exception& e) {
        // The message must name the file as well as the parse error; the parser alone does not
        // know which file its text came from.
        EXPECT_THAT(std::string(e.what()), HasSubstr("broken.inputactions"));
        EXPECT_THAT(std::string(e.what()), HasSubstr("unknown action type \"Toggle\""));
    }
    AssetDatabase::Clear();
    fs::remove_all(root);
}

// A component with a standalone action as a serialized field.
class DebugKeys : public MonoBehaviour {
    ENGINE_TYPE(DebugKeys, MonoBehaviour)
public:
    // The initializer runs for each component, so every DebugKeys starts with an action of its
    // own.
    std::shared_ptr<InputAction> debugKey = std::make_shared<InputAction>("debugKey", InputActionType::Button, "<Keyboard>/f1");
};

// Registering the field is what makes copying see it. An unregistered field would keep what its
// initializer made.
ENGINE_DEFINE_TYPE(DebugKeys, "Tests") { type.Field("debugKey", &DebugKeys::debugKey); }

TEST_F(InputActionAssets, StandaloneActionFieldsCopyAsFreshActions) {
    auto go = GameObject::New("tools");
    auto keys = go->AddComponent<DebugKeys>();
    // Only the source is enabled, so the copy's disabled state below shows that copying leaves the
    // state out.
    keys->debugKey->Enable();
    auto copy = Object::Instantiate(keys);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->debugKey, nullptr);
    EXPECT_NE(copy->debugKey, keys->debugKey);
    EXPECT_FALSE(copy->debugKey->enabled());
    EXPECT_EQ(copy->debugKey->bindings()[0].path(), "<Keyboard>/f1");
    EXPECT_EQ(copy->debugKey->type(), InputActionType::Button);
    // The copy needs its own Enable. After that, one press of F1 triggers both actions, because
    // each is bound to the key independently.
    copy->debugKey->Enable();
    Harness::Press(*keyboard->FindKey("f1"));
    Step();
    EXPECT_TRUE(copy->debugKey->triggered());
    EXPECT_TRUE(keys->debugKey->triggered());
}

} // namespace
