// The localizer fills placeholders and never throws; localised text raises
// its event before it refreshes and falls back to the designer's string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/localization/Localizer.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// Checks the localizer alone first and then the text component built on it. A localizer task must
// be complete when the call returns, so it is read without running a frame; Done turns a fault
// into a marker text, so that the comparison fails with a readable message and Result is not asked
// of a faulted task. The component tests record, inside the change event, both the string passed
// and the text shown at that moment, which makes the order of event and refresh visible.
std::string Done(const Task<String>& task) {
    EXPECT_TRUE(task.IsCompleted()) << "the localizer never waits";
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    return task.IsCompletedSuccessfully() ? task.Result().str() : std::string("<faulted>");
}

TEST(Localizer, FillsCompositePlaceholders) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // A width after the comma pads on the left, a negative one on the right. Doubled braces stand
    // for literal ones, so "{{{0}}}" reads as "{{", "{0}", "}}" and gives "{9}".
    const Case cases[] = {
        {"{0} and {1}", {3, 5}, "3 and 5"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"[{0,4}]", {7}, "[   7]"},
        {"[{0,-4}]", {7}, "[7   ]"},
        {"{0:F2}", {1.5f}, "1.50"},
        {"{0:N0} motes", {12345}, "12,345 motes"},
        {"{{{0}}}", {9}, "{9}"},
        {"no items", {1}, "no items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Done(Localizer::GetString(c.format, c.args)), c.expected);
    }
    EXPECT_EQ(Done(Localizer::GetString("{0} of {1}", 3, 5)), "3 of 5") << "the variable-argument form";
}

// Without arguments no formatting takes place, so braces are neither checked nor collapsed:
// "{{broken" keeps both. For the same reason a null string succeeds here and comes back null,
// while with an argument it faults.
TEST(Localizer, WithoutArgumentsTheStringComesBackUnchanged) {
    EXPECT_EQ(Done(Localizer::GetString("{0} and {1}")), "{0} and {1}");
    EXPECT_EQ(Done(Localizer::GetString("{{broken", std::vector<FormatArg>{})), "{{broken");
    Task<String> none = Localizer::GetString(String());
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_TRUE(none.Result().IsNull());
}

TEST(Localizer, AFormattingFailureFaultsTheTaskInsteadOfThrowing) {
    struct Case {
        String format;
        const char* why;
    };
    const Case cases[] = {{"{2}", "index beyond the arguments"},
                          {"{0", "unclosed item"},
                          {"}", "stray closing brace"},
                          {String(), "no string with arguments"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Task<String> task;
        // One argument fills index 0 only, which puts "{2}" out of range. The task is declared
        // outside the macro so that it can be examined afterwards.
        EXPECT_NO_THROW(task = Localizer::GetString(c.format, 1));
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.IsFaulted());
    }
}

class LocalizedTextTest : public ::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto go = GameObject::New("Label", {&TypeOf<TextMeshProUGUI>(), &TypeOf<LocalizedText>()});
        shown = go->GetComponent<TextMeshProUGUI>();
        shown->text("from the editor");
        label = go->GetComponent<LocalizedText>();
        label->text = shown;
        label->baseString = "Base {0}";
        // Both lists grow by one per event, so equal indexes belong together. The text is read
        // inside the handler, while the old one is still showing.
        label->onStringChanged += StringChangedDelegate::Bind(this, [this](String s) {
            raised.push_back(s);
            textAtRaise.push_back(shown->text().str());
        });
    }

    Ref<TextMeshProUGUI> shown;
    Ref<LocalizedText> label;
    std::vector<String> raised;
    std::vector<std::string> textAtRaise;
};

// Having a base string is not enough to replace the editor's text, and it is not reported as the
// current string either.
TEST_F(LocalizedTextTest, ShowsTheEditorTextUntilCodeSetsSomething) {
    EXPECT_EQ(shown->text(), "from the editor");
    EXPECT_EQ(label->localizedString(), "");
}

TEST_F(LocalizedTextTest, SettingAStringRaisesTheEventBeforeTheTextChanges) {
    label->SetString("Hello {0}", "there");
    EXPECT_EQ(shown->text(), "Hello there") << "written before the setter returns";
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], "Hello {0}") << "the event gets the string unformatted";
    EXPECT_EQ(textAtRaise[0], "from the editor");

    label->localizedString("Bye {0}");
    EXPECT_EQ(shown->text(), "Bye there") << "a string without arguments keeps the earlier ones";
    EXPECT_EQ(raised.size(), 2u);
}

// The empty string comes without arguments, so the 4 of the first call is kept and fills the base
// string. The event is raised before the base string steps in, yet the getter then reports the
// base string.
TEST_F(LocalizedTextTest, AnEmptyStringBringsBackTheBaseString) {
    label->SetString("Hello", 4);
    label->SetString("");
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1], "") << "the handlers see the empty string";
    EXPECT_EQ(shown->text(), "Base 4");
    EXPECT_EQ(label->localizedString(), "Base {0}");
}

TEST_F(LocalizedTextTest, ArgumentsReformatTheSameStringWithoutTheEvent) {
    label->SetString("{0} / {1}");
    EXPECT_EQ(shown->text(), "{0} / {1}") << "no arguments: shown verbatim";
    label->SetArguments(2, 8);
    EXPECT_EQ(shown->text(), "2 / 8");
    // An empty SetArguments clears the arguments, unlike SetString without arguments, which keeps
    // them.
    label->SetArguments();
    EXPECT_EQ(shown->text(), "{0} / {1}");
    EXPECT_EQ(raised.size(), 1u) << "SetArguments raises nothing";
}

// The string is stored and the event raised before formatting, so a failure there holds back
// nothing but the shown text.
TEST_F(LocalizedTextTest, AFailedRefreshIsLoggedAndKeepsThePreviousText) {
    label->SetString("ok");
    Testing::LogCapture log;
    label->SetString("{3}", 1);
    EXPECT_EQ(shown->text(), "ok");
    EXPECT_EQ(label->localizedString(), "{3}") << "the string is already updated";
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(log.Count(LogType::Exception), 1);

    // Cleared so that the next count of 1 belongs to the missing component and not to the failed
    // format.
    log.Clear();
    label->text = Ref<TMP_Text>();
    label->SetString("nowhere");
    EXPECT_EQ(log.Count(LogType::Exception), 1) << "no text component";
}

} // namespace
