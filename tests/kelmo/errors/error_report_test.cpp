// The error report: what is recorded, what raises the report, the report's
// content and views, and its buttons.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GUIUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/errors/ErrorDisplayController.h"
#include "kelmo/errors/ErrorDisplayView.h"
#include "kelmo/services/BuildData.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// The address shared by the catalogue entry, the controller's menu reference and the injected load
// failure.
constexpr const char* kMenuKey = "menus/error";

// Uses NewAsset like the menu's root, so the whole tree belongs to the prefab and not to the
// running scene. Passing false to SetParent keeps the child's local placement.
std::shared_ptr<GameObject> Child(const std::shared_ptr<GameObject>& parent, const char* name,
                                  std::initializer_list<const TypeInfo*> components = {}) {
    std::shared_ptr<GameObject> child = GameObject::NewAsset(name, components);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

// One view with its texts, buttons and button group.
std::shared_ptr<GameObject> MakeView(const std::shared_ptr<GameObject>& menu, const char* name) {
    std::shared_ptr<GameObject> go = Child(menu, name, {&TypeOf<ErrorDisplayView>()});
    Ref<ErrorDisplayView> view = go->GetComponent<ErrorDisplayView>();
    view->buildText = Child(go, "Build", {&TypeOf<TextMeshProUGUI>()})->GetComponent<TextMeshProUGUI>();
    view->reportText = Child(go, "Report", {&TypeOf<TextMeshProUGUI>()})->GetComponent<TextMeshProUGUI>();
    std::shared_ptr<GameObject> group = Child(go, "Buttons", {&TypeOf<ToggleButtonGroup>()});
    view->buttonGroup = group->GetComponent<ToggleButtonGroup>();
    view->sendEmailButton = Child(group, "Send", {&TypeOf<ToggleButton>()})->GetComponent<ToggleButton>();
    view->copyStackButton = Child(group, "Copy", {&TypeOf<ToggleButton>()})->GetComponent<ToggleButton>();
    view->quitButton = Child(group, "Quit", {&TypeOf<ToggleButton>()})->GetComponent<ToggleButton>();
    return go;
}

// Wires both views into the controller, which switches between them at run time by the shape of
// the screen.
std::shared_ptr<GameObject> MakeMenuPrefab() {
    std::shared_ptr<GameObject> menu = GameObject::NewAsset<ErrorDisplayController>("ErrorMenu");
    Ref<ErrorDisplayController> controller = menu->GetComponent<ErrorDisplayController>();
    controller->landscapeView = MakeView(menu, "Landscape")->GetComponent<ErrorDisplayView>();
    controller->portraitView = MakeView(menu, "Portrait")->GetComponent<ErrorDisplayView>();
    return menu;
}

class ErrorReport : public ::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetDatabase::Clear();
        CatalogueEntry entry;
        entry.address = kMenuKey;
        entry.type = "Engine.GameObject";
        // Each call builds a new prefab, so nothing a test does to one can reach the prefab of a
        // later test.
        entry.factory = [] { return std::shared_ptr<Object>(MakeMenuPrefab()); };
        AssetDatabase::AddAsset(entry);
        // The focus tables, the recorded links and quit request, and the clipboard are static
        // state that outlives a test, so each test starts by resetting them.
        ToggleButtonGroup::focusedGroup().Clear();
        ToggleButtonGroup::pendingFocusGroups().Clear();
        Application::Reset();
        GUIUtility::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::Clear();
        Screen::Reset();
        Application::Reset();
        ErrorController::maxLogRecords = 400;
    }

    // The object is inactive while the component is added and its menu reference set, so the
    // controller first becomes active with the reference in place. Activated earlier, it would
    // start without a menu, the case that an empty key produces on purpose.
    Ref<ErrorController> MakeController(const char* menuKey = kMenuKey) {
        auto go = GameObject::New("Errors");
        go->SetActive(false);
        Ref<ErrorController> made = go->AddComponent<ErrorController>();
        made->errorMenu = AssetReferenceErrorMenu(menuKey);
        go->SetActive(true);
        return made;
    }

    static Ref<ErrorDisplayController> Shown() { return Object::FindObjectOfType<ErrorDisplayController>(); }
    // Passing true counts inactive objects too, so a second menu would be noticed even if it were
    // hidden.
    static int MenusShown() { return static_cast<int>(Object::FindObjectsOfType<ErrorDisplayController>(true).size()); }
    // The report shows once the menu prefab has loaded.
    void Settle() { Step(3); }
};

TEST_F(ErrorReport, WarningsAndMessagesAreRecordedButRaiseNothing) {
    Ref<ErrorController> errors = MakeController();
    Debug::Log("hello");
    Debug::LogWarning("careful");
    Settle();
    EXPECT_FALSE(errors->errorShown);
    EXPECT_EQ(MenusShown(), 0);
    ASSERT_EQ(errors->logRecords.size(), 2u);
    EXPECT_EQ(errors->logRecords[0], "[Log] hello");
    EXPECT_EQ(errors->logRecords[1], "[Warning] careful");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ErrorReport, AnErrorAnAssertionOrAnExceptionStopsTheGameAndShowsTheReport) {
    struct Case {
        const char* name;
        void (*raise)();
        const char* condition;
    };
    const Case cases[] = {
        {"error", [] { Debug::LogError("boom"); }, "boom"},
        {"assertion", [] { Debug::Assert(false, "held false"); }, "held false"},
        {"exception", [] { Debug::LogException(InvalidOperationException("broken state")); }, "broken state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh run of play: a controller acts on its first error alone, and a
        // menu left from the previous case would upset the count of one.
        PlayerLoop::StopPlay();
        PlayerLoop::BeginPlay();
        Ref<ErrorController> errors = MakeController();
        Step();
        c.raise();
        // Set as soon as the error is logged, before any frame has run. Settle then gives the menu
        // time to appear.
        EXPECT_TRUE(errors->errorShown);
        Settle();
        Ref<ErrorDisplayController> menu = Shown();
        ASSERT_TRUE(menu);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        EXPECT_NE(menu->report.str().find(c.condition), std::string::npos);
        EXPECT_EQ(MenusShown(), 1);
    }
}

TEST_F(ErrorReport, KeepsTheLast400RecordsAndListsThemNewestFirst) {
    Ref<ErrorController> errors = MakeController();
    char text[16];
    for (int i = 1; i <= 401; ++i) {
        // Three padded digits give each record a name that is not part of another, so the searches
        // below cannot match the wrong one.
        std::snprintf(text, sizeof text, "m%03d", i);
        Debug::Log(text);
    }
    ASSERT_EQ(errors->logRecords.size(), 400u);
    EXPECT_EQ(errors->logRecords.front(), "[Log] m002") << "the 401st message removed the first";
    EXPECT_EQ(errors->logRecords.back(), "[Log] m401");

    Debug::LogError("the end");
    Settle();
    ASSERT_TRUE(Shown());
    const std::string report = Shown()->report.str();
    const size_t error = report.find("[Error] the end");
    const size_t newest = report.find("[Log] m401");
    // The error's own record and the warning about the missing input service pushed out two more.
    const size_t oldest = report.find("[Log] m004");
    ASSERT_NE(error, std::string::npos);
    ASSERT_NE(newest, std::string::npos);
    ASSERT_NE(oldest, std::string::npos);
    // A smaller offset means nearer to the top, so these two comparisons prove the order: the
    // error, then the newest message, then the oldest.
    EXPECT_LT(error, newest);
    EXPECT_LT(newest, oldest);
    // The list held m002 to m401, and two more records push out m002 and m003, which leaves m004
    // as the oldest.
    EXPECT_EQ(report.find("[Log] m003"), std::string::npos);
}

TEST_F(ErrorReport, MessagesAfterTheFirstErrorChangeNothing) {
    Ref<ErrorController> errors = MakeController();
    Debug::LogError("first");
    // Taken after the first error, so it includes whatever was recorded while that error was
    // handled. From here on the count has to stand still.
    const size_t recorded = errors->logRecords.size();
    Debug::LogError("second");
    Debug::LogWarning("later");
    Settle();
    Debug::LogError("third");
    Settle();
    EXPECT_EQ(errors->logRecords.size(), recorded);
    EXPECT_EQ(MenusShown(), 1);
    EXPECT_EQ(Shown()->report.str().find("second"), std::string::npos);
}

TEST_F(ErrorReport, TheKnownHarmlessMessageIsIgnoredWithAWarning) {
    Ref<ErrorController> errors = MakeController();
    // Opened after the controller is set up, so the one warning counted below is the answer to the
    // harmless message.
    Testing::LogCapture log;
    Debug::LogError(String(ErrorController::BenignMessageStart) + " of 'Panel' " + ErrorController::BenignMessageInner);
    Settle();
    EXPECT_FALSE(errors->errorShown);
    EXPECT_EQ(MenusShown(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    // Only the full pattern is harmless.
    Debug::LogError(ErrorController::BenignMessageInner);
    Settle();
    EXPECT_TRUE(errors->errorShown);
    EXPECT_EQ(MenusShown(), 1);
}

TEST_F(ErrorReport, ANullMessageIsRecordedAndShownWithPlaceholders) {
    Ref<ErrorController> errors = MakeController();
    // A default String stands for null here. Calling Log directly lets the stack trace be null as
    // well as the message.
    errors->Log(String(), String(), LogType::Error);
    // Handling the error can add warnings behind its own record, so the front of the list is
    // checked and not the back.
    EXPECT_EQ(errors->logRecords.front(), ErrorController::FormatRecord(LogType::Error, String()));
    EXPECT_NE(errors->logRecords.front().str().find("(no message)"), std::string::npos);
    Settle();
    ASSERT_TRUE(Shown());
    // rfind with position 0 can match at the very start alone, so a result of 0 means the text
    // begins with the placeholder.
    EXPECT_EQ(Shown()->report.str().rfind("(no message)\n", 0), 0u) << "the report begins with the placeholder";
    EXPECT_NE(Shown()->report.str().find("(no stack trace)"), std::string::npos);
}

TEST_F(ErrorReport, TheReportIsShownInBothViewsWithTheBuildLabelAndTheMachine) {
    MakeController();
    Debug::LogError("boom");
    Settle();
    Ref<ErrorDisplayController> menu = Shown();
    ASSERT_TRUE(menu);
    const std::string report = menu->report.str();
    EXPECT_NE(report.find("Operating system: "), std::string::npos);
    EXPECT_NE(report.find("Graphics: "), std::string::npos);
    EXPECT_NE(report.find("Device: "), std::string::npos);
    for (const auto& view : menu->views()) {
        ASSERT_TRUE(view);
        // The hidden view gets the same text as the shown one, so it is ready when the screen is
        // turned.
        EXPECT_EQ(view->reportText->text(), menu->report);
        EXPECT_EQ(view->buildText->text(), BuildData::I()->buildLabel);
    }
}

TEST_F(ErrorReport, SquareAndTallScreensUseThePortraitViewChosenEveryFrame) {
    MakeController();
    Debug::LogError("boom");
    Settle();
    Ref<ErrorDisplayController> menu = Shown();
    ASSERT_TRUE(menu);
    struct Case {
        int32_t width, height;
        bool portrait;
    };
    // The landscape view needs a width greater than the height, so 800x800 counts as portrait. The
    // last case goes back to landscape to show that the choice is not made just once.
    for (Case c : {Case{1920, 1080, false}, Case{800, 800, true}, Case{720, 1280, true}, Case{1280, 720, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetResolution(c.width, c.height, FullScreenMode::Windowed);
        Step();
        EXPECT_EQ(menu->portraitView->gameObject()->activeSelf(), c.portrait);
        EXPECT_EQ(menu->landscapeView->gameObject()->activeSelf(), !c.portrait);
    }
}

TEST_F(ErrorReport, TheShownViewsButtonsWaitForTheFocusAboveEveryOtherMenu) {
    Testing::LogCapture log;
    MakeController();
    Debug::LogError("boom");
    Settle();
    Ref<ErrorDisplayController> menu = Shown();
    // Picks whichever view the current screen size has switched on, so the checks up to the turn
    // do not assume a default resolution.
    Ref<ErrorDisplayView> active =
        menu->landscapeView->gameObject()->activeSelf() ? menu->landscapeView : menu->portraitView;
    ASSERT_TRUE(ToggleButtonGroup::IsRegisteredPendingFocus(active->buttonGroup));
    auto& pending = ToggleButtonGroup::GetPendingFocusDictionary(ToggleButtonGroup::DefaultContext);
    ASSERT_TRUE(pending.ContainsKey(INT_MAX));
    // INT_MAX is the highest key an int can hold, and one key holds one group, so the two views
    // must take turns at it.
    EXPECT_EQ(pending[INT_MAX], active->buttonGroup);
    EXPECT_FALSE(active->scrollPending) << "the first frame scrolled to the top";

    // Turning the screen hands the registration to the other view.
    Screen::SetResolution(720, 1280, FullScreenMode::Windowed);
    Step();
    // The old view has to give up the key before the new one takes it. In the other order the
    // second claim would meet a key still in use, which the search for "already holds" would find.
    EXPECT_FALSE(ToggleButtonGroup::IsRegisteredPendingFocus(menu->landscapeView->buttonGroup));
    EXPECT_TRUE(ToggleButtonGroup::IsRegisteredPendingFocus(menu->portraitView->buttonGroup));
    EXPECT_EQ(log.CountContaining(LogType::Error, "already holds"), 0) << "no two groups ever claim one priority";
}

TEST_F(ErrorReport, CopyPutsTheBuildLabelAndTheReportOnTheClipboard) {
    MakeController();
    Debug::LogError("boom");
    Settle();
    Ref<ErrorDisplayController> menu = Shown();
    menu->landscapeView->copyStackButton->onClicked.Invoke();
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), BuildData::I()->buildLabel + "\n" + menu->report + "\n");
}

TEST_F(ErrorReport, TheMailLinkEncodesSubjectAndBodyAsUriComponents) {
    Application::productName("Dunmarrow");
    MakeController();
    // The message holds characters that have a meaning in a link: & would start another field, # a
    // fragment, and ? and = are separators.
    Debug::LogError("a & b? c=d #e");
    Settle();
    Ref<ErrorDisplayController> menu = Shown();
    menu->landscapeView->sendEmailButton->onClicked.Invoke();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    const std::string url = Application::openedURLs()[0].str();
    const std::string start = std::string("mailto:") + ErrorDisplayController::MailRecipient + "?subject=";
    ASSERT_EQ(url.rfind(start, 0), 0u) << url;
    const size_t body = url.find("&body=");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(url.find('&', body + 1), std::string::npos) << "no raw ampersand inside the body: " << url;
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('#'), std::string::npos);
    // Searching from start.size() skips the one question mark that belongs to the link itself.
    EXPECT_EQ(url.find('?', start.size()), std::string::npos);
    // A space becomes %20, & becomes %26, ? becomes %3F, = becomes %3D and # becomes %23. A space
    // written as +, as in form encoding, would fail here.
    EXPECT_NE(url.find("a%20%26%20b%3F%20c%3Dd%20%23e"), std::string::npos);
    EXPECT_NE(url.find("Dunmarrow%20"), std::string::npos);
}

TEST_F(ErrorReport, QuitEndsTheApplication) {
    MakeController();
    Debug::LogError("boom");
    Settle();
    Shown()->landscapeView->quitButton->onClicked.Invoke();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ErrorReport, WithoutTheInputServiceTheReportIsShownWithAWarningRecorded) {
    Ref<ErrorController> errors = MakeController();
    Debug::LogError("boom");
    Settle();
    ASSERT_TRUE(Shown());
    // The warning is part of the report's text, so it must be recorded before the report is put
    // together.
    EXPECT_NE(Shown()->report.str().find("input could not be disabled"), std::string::npos);
}

TEST_F(ErrorReport, WithoutAMenuReferenceTheControllerNeverListens) {
    Testing::LogCapture log;
    // The warning about the empty key comes while MakeController activates the object, so the
    // capture has to be open before this call.
    Ref<ErrorController> errors = MakeController("");
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    log.Clear();
    Debug::LogError("boom");
    Settle();
    EXPECT_FALSE(errors->errorShown);
    EXPECT_EQ(MenusShown(), 0);
}

TEST_F(ErrorReport, AMenuThatFailsToLoadLeavesInputAloneAndShowsNothing) {
    // Armed before the controller exists, so the failure is in place whenever the load starts.
    AssetDatabase::InjectFailure(kMenuKey, "gone");
    Ref<ErrorController> errors = MakeController();
    // Lets the load fail before the error comes, so the error meets a menu that is already known
    // to be unavailable.
    Settle();
    Debug::LogError("boom");
    Settle();
    EXPECT_TRUE(errors->errorShown);
    EXPECT_EQ(MenusShown(), 0);
    // Where the record stands among the others is not fixed by this test, so the whole list is
    // searched.
    bool recorded = false;
    for (const auto& record : errors->logRecords)
        recorded = recorded || record.str().find("could not be loaded") != std::string::npos;
    EXPECT_TRUE(recorded);
}

} // namespace
