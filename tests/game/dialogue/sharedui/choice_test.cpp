// The choice screen: one pooled button per choice, clicks that run their
// callbacks at once, the wait that ends the frame after, reused views that
// answer one handler, and lists that can never be answered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/dialogue/Choice.h"
#include "game/dialogue/ChoiceView.h"
#include "game/dialogue/ChoiceViewController.h"
#include "kelmo/pools/PrefabPool.h"
#include "sharedui_fixture.h"
#include "support/LogCapture.h"

namespace SharedUITests {
namespace {

using DM::Choice;
using DM::ChoiceView;
using DM::ChoiceViewController;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;

// Runs a choice screen through its whole cycle. ResolveChoices activates the screen, spawns a view
// per choice from the pool and returns a task. A click runs the choice's callback and records it
// as chosenChoice; the waiting task notices this at the next Step, hides the screen and completes.
// The callbacks write into a journal kept by the fixture, so the tests can tell which ones ran, in
// what order and how often.
class ChoiceScreenTest : public SharedUITest {
protected:
    void SetUp() override {
        SharedUITest::SetUp();
        screen = Rect("ChoiceScreen");
        screen->SetActive(false);  // the screen waits inactive
        controller = screen->AddComponent<ChoiceViewController>();
        controller->titleText = Label("Title", screen)->text;
        auto choices = Rect<Kelmo::PrefabPool>("Choices", screen);
        pool = choices->GetComponent<Kelmo::PrefabPool>();
        controller->choicePool = pool;

        auto view = Rect("ChoiceView", choices);
        // The pool's template, kept inactive so that it is never shown as a choice. Its button and
        // label are wired here, and the tests reach those of the spawned views through the same
        // fields.
        view->SetActive(false);
        view->AddComponent<Engine::Image>();
        auto button = view->AddComponent<Engine::Button>();
        auto choiceView = view->AddComponent<ChoiceView>();
        choiceView->button = button;
        choiceView->label = Label("Label", view)->text;
        pool->prefab = choiceView;
    }

    // A choice that writes its name into the journal when chosen.
    std::shared_ptr<Choice> Make(const std::string& name, bool available = true) {
        // The name is captured by value because the callback runs long after Make has returned. It
        // is bound to the fixture, which also holds the journal.
        auto callback = Choice::Callback::Bind(this, [this, name] { journal.push_back(name); });
        return std::make_shared<Choice>(Engine::String(name), callback, available);
    }

    std::vector<Ref<ChoiceView>> Views() const {
        std::vector<Ref<ChoiceView>> views;
        for (const auto& view : pool->GetAll<ChoiceView>()) views.push_back(view);
        return views;
    }

    // Looks the views up anew at each click, since ResolveChoices replaces them. An index without
    // a view throws from at().
    void ClickView(int index) { Click(Ref<GameObject>(Views().at(index)->gameObject())); }

    Ref<GameObject> screen;
    Ref<ChoiceViewController> controller;
    Ref<Kelmo::PrefabPool> pool;
    std::vector<std::string> journal;
};

TEST_F(ChoiceScreenTest, ShowsTheTitleAndOneButtonPerChoice) {
    Task<> resolved = controller->ResolveChoices("Where to?", {Make("North"), Make("Closed road", false), Make("South")});
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(controller->titleText->text(), "Where to?");
    auto views = Views();
    ASSERT_EQ(views.size(), 3u);
    const char* labels[] = {"North", "Closed road", "South"};
    // An unavailable choice still gets its view and its place in the list; only its button is
    // switched off.
    const bool interactable[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(views[i]->label->text(), labels[i]);
        EXPECT_EQ(views[i]->button->interactable(), interactable[i]) << labels[i];
        EXPECT_EQ(views[i]->choice->text, labels[i]);
    }
    EXPECT_FALSE(resolved.IsCompleted());
}

TEST_F(ChoiceScreenTest, AClickRunsItsCallbackAtOnceAndTheWaitEndsNextFrame) {
    Task<> resolved = controller->ResolveChoices("Pick", {Make("A"), Make("B")});
    // Lets the wait run a few frames first, so the click lands in the middle of it and not in the
    // frame it began.
    Step(3);
    ClickView(1);
    EXPECT_EQ(journal, std::vector<std::string>{"B"}) << "the callback runs at the click";
    EXPECT_EQ(controller->chosenChoice->text, "B");
    EXPECT_FALSE(resolved.IsCompleted()) << "the wait checks once a frame";
    EXPECT_TRUE(screen->activeSelf());
    Step();
    EXPECT_TRUE(resolved.IsCompletedSuccessfully());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(pool->active.Count(), 2) << "the views stay spawned until the next call";

    ClickView(0);  // the screen is inactive: its buttons take no click
    EXPECT_EQ(journal, std::vector<std::string>{"B"});
}

TEST_F(ChoiceScreenTest, TwoClicksInOneFrameRunTwoCallbacks) {
    Task<> resolved = controller->ResolveChoices("Pick", {Make("A"), Make("B")});
    ClickView(0);
    ClickView(1);
    // A is clicked twice and answers twice: nothing locks the buttons until the next Step ends the
    // wait. The journal holds three entries, while chosenChoice keeps just the last.
    ClickView(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(controller->chosenChoice->text, "A") << "the last click is the one recorded";
    Step();
    EXPECT_TRUE(resolved.IsCompletedSuccessfully());
}

TEST_F(ChoiceScreenTest, AReusedViewAnswersOnceForItsNewChoice) {
    Task<> first = controller->ResolveChoices("First", {Make("A")});
    Ref<ChoiceView> view = Views().at(0);
    ClickView(0);
    Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully());

    Task<> second = controller->ResolveChoices("Second", {Make("B")});
    ASSERT_EQ(Views().size(), 1u);
    EXPECT_EQ(Views()[0], view) << "the pool hands the same view out again";
    ClickView(0);
    // A handler left over from the first list would add an entry here, giving three instead of
    // two.
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"})) << "one handler, one callback";
    Step();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(pool->active.Count(), 1) << "earlier views are despawned, not added to";
}

TEST_F(ChoiceScreenTest, ListsThatCannotBeAnsweredNeverComplete) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Choice>> choices;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing available", {Make("Locked", false), Make("Barred", false)}});
    cases.push_back({"no choice", {}});
    // Both lists go to the same controller, the second while the first wait is still open. The
    // size check shows that the newer list has taken over the pool: two views, then none.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<> resolved = controller->ResolveChoices("Stuck", c.choices);
        EXPECT_EQ(controller->titleText->text(), "Stuck");
        EXPECT_EQ(static_cast<std::size_t>(pool->active.Count()), c.choices.size());
        // Clicks the locked buttons, which must have no effect. For the empty list the loop does
        // not run.
        for (int i = 0; i < pool->active.Count(); ++i) ClickView(i);
        // Ten seconds at 60 frames a second, to show that the wait does not give up after a while.
        Step(600);
        EXPECT_FALSE(resolved.IsCompleted());
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(screen->activeSelf());
    }
}

TEST_F(ChoiceScreenTest, AChoiceWithoutCallbackStillEndsTheWait) {
    // An available choice with an empty callback. The wait depends on the recorded choice, not on
    // a callback having run.
    auto silent = std::make_shared<Choice>("Silent", Choice::Callback(), true);
    Task<> resolved = controller->ResolveChoices("Pick", {silent});
    ClickView(0);
    Step();
    EXPECT_TRUE(resolved.IsCompletedSuccessfully());
    EXPECT_EQ(controller->chosenChoice, silent);
}

TEST_F(ChoiceScreenTest, ANullChoiceFailsTheTask) {
    Task<> resolved = controller->ResolveChoices("Pick", {Make("A"), nullptr});
    // No Step is needed: the null is met while the views are being set up, within the call itself.
    // The valid choice before it does not save the task.
    ASSERT_TRUE(resolved.IsFaulted());
    EXPECT_THROW(resolved.Result(), Engine::NullReferenceException);
}

}  // namespace
}  // namespace SharedUITests
