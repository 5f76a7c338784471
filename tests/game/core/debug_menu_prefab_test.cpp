// The authored debug menu prefab: it loads from the content catalogue, its
// copy wires every part of the menu to the copy's own objects, and a scene's
// owner can open it, run a toggle tool, ask through both popups and close it.
#include "debug_menu_fixture.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Object.h"
#include "game/core/GamepadCursor.h"
#include "support/ContentDir.h"

namespace DebugMenuTests {
namespace {

using namespace Engine;

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

bool IsUnder(Transform* t, Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

class DebugMenuPrefabTest : public InputServiceTest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        InputServiceTest::SetUp();
        AssetDatabase::SetContentRoot(ContentRoot());
        auto load = Addressables::LoadAssetAsync<GameObject>("Debug/DebugMenu");
        Step();
        ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
        prefab = load.Result();
        // The owner clones the menu under its own object.
        owner = GameObject::New("owner");
        controller = Object::Instantiate(prefab->GetComponent<DM::DebugToolViewController>(), owner->transform());
        root = Ref<GameObject>(controller->gameObject());
        value = controller->valuePopup;
        choice = controller->choicePopup;
        cursorObject = Ref<GameObject>(controller->cursor->gameObject());
        buttonGroup = controller->toggleButtonGroup;
        Step();
    }
    void TearDown() override {
        InputServiceTest::TearDown();
        AssetDatabase::Clear();
    }

    Ref<GameObject> prefab;
    Ref<GameObject> owner;
};

TEST_F(DebugMenuPrefabTest, TheCopyIsWiredToItsOwnPartsAndWakesClosed) {
    ASSERT_TRUE(controller);
    Transform* menu = root->transform();
    EXPECT_EQ(menu->parent(), owner->transform());
    EXPECT_TRUE(controller->canvas);
    const std::vector<Component*> parts = {
        controller->buttonPrefab.get(), controller->buttonParent.get(), value.get(),
        choice.get(),                   buttonGroup.get(),               controller->cursor.get(),
        value->input.get(),             value->window.get(),             value->toggleButton.get(),
        choice->buttonPrefab.get(),     choice->buttonParent.get()};
    for (Component* part : parts) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(IsUnder(part->transform(), menu)) << part->name().str() << " belongs to the copy";
    }
    EXPECT_EQ(controller->buttonPrefab->toggleButton->group(), Ref<ToggleGroup>(buttonGroup));
    EXPECT_FALSE(controller->buttonPrefab->gameObject()->activeSelf());
    EXPECT_FALSE(value->gameObject()->activeSelf());
    EXPECT_FALSE(choice->gameObject()->activeSelf());
    EXPECT_FALSE(CursorShows());
    EXPECT_EQ(controller->cancelAction->bindings().size(), 3u);
    EXPECT_NE(controller->cancelAction, prefab->GetComponent<DM::DebugToolViewController>()->cancelAction)
        << "each copy owns its actions";
}

TEST_F(DebugMenuPrefabTest, AnOwnerRunsToolsAndPopupsThroughThePrefab) {
    auto tools = Open({{"Heal", false}, {"Move avatar", true}});
    ASSERT_EQ(controller->toolViews.Count(), 2);
    EXPECT_EQ(controller->toolViews[1]->nameLabel->text(), "Move avatar");

    // A toggle tool with the gamepad: the cursor and its visuals show.
    PressTool(1);
    EXPECT_TRUE(CursorShows());
    auto gamepadCursor = cursorObject->GetComponent<DM::GamepadCursor>();
    ASSERT_TRUE(gamepadCursor);
    EXPECT_TRUE(gamepadCursor->visuals->activeSelf());
    EXPECT_EQ(input->disableRequestCount, 1);
    Tap(keyboard->escapeKey());
    EXPECT_FALSE(CursorShows());
    EXPECT_EQ(input->disableRequestCount, 0);

    // A value, stepped with the key and confirmed.
    std::optional<int32_t> number;
    controller->ShowValuePopup()->Then([&](int32_t n) { number = n; });
    Step();
    Tap(*keyboard->FindKey("equals"));
    Tap(*keyboard->FindKey("equals"));
    EXPECT_EQ(value->input->text(), "2");
    Press(value->toggleButton);
    EXPECT_EQ(number, std::optional<int32_t>(2));

    // A choice.
    std::optional<int32_t> picked;
    controller->ShowChoicePopup({"Anger", "Scar"})->Then([&](int32_t i) { picked = i; });
    Step();
    Transform* list = choice->buttonParent.get();
    ASSERT_EQ(list->childCount(), 3);
    Press(list->GetChild(2)->GetComponent<Button>());
    EXPECT_EQ(picked, std::optional<int32_t>(1));

    // Closed by the owner while a tool is active: the request goes with it.
    PressTool(1);
    EXPECT_EQ(input->disableRequestCount, 1);
    Object::Destroy(root);
    Step();
    EXPECT_EQ(input->disableRequestCount, 0);
    EXPECT_TRUE(prefab) << "the prefab asset is untouched";
}

} // namespace
} // namespace DebugMenuTests
