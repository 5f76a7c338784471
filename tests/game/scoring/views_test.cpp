// The results screen's panels: the fader, the statistics lists and lines, the
// motes panel with its counters and pings, and the renown panel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/text/Number.h"
#include "ScoringFixture.h"

namespace ScoringTesting {
namespace {

using Engine::CancellationTokenSource;
using Engine::Ref;
using Engine::String;

using MoteHandler = Engine::Delegate<void(std::shared_ptr<DM::MoteData>)>;
using StatHandler = Engine::Delegate<void(std::shared_ptr<DM::StatData>)>;

// Each helper builds its part while the part or its holder is inactive and switches it on last, so
// components wake with their fields already set. The tests then drive time by hand with Step and
// StepUntil. The counting test expects 0.05 s to take 3 frames, which makes 60 frames one second,
// the unit behind the frame numbers below.
class ViewsTest : public ScoringTest {
protected:
    // A fader on a new active object, its group placed at `alpha`.
    Ref<DM::CanvasGroupFader> Fader(bool autoHide, float alpha, float duration = 1.0f) {
        Ref<Engine::GameObject> go = UiChild("Panel", nullptr);
        // The object stays off until autoHide and duration are set. With autoHide the alpha is
        // expected to be 0 right after this helper returns, so the flag has to be in place before
        // the component wakes.
        go->SetActive(false);
        go->AddComponent<Engine::CanvasGroup>()->alpha(alpha);
        auto fader = go->AddComponent<DM::CanvasGroupFader>();
        fader->autoHide = autoHide;
        fader->duration = duration;
        go->SetActive(true);
        return fader;
    }

    // A statistics list on its own, awake.
    ListParts List() {
        Ref<Engine::GameObject> holder = UiChild("Holder", nullptr);
        // The holder is off while the list is built below it, so no component of the list wakes
        // half wired.
        holder->SetActive(false);
        ListParts parts = BuildList("List", holder->transform());
        holder->SetActive(true);
        return parts;
    }

    // A motes panel on its own, awake.
    MotesParts Motes() {
        Ref<Engine::GameObject> holder = UiChild("Holder", nullptr);
        holder->SetActive(false);
        MotesParts parts = BuildMotes(holder->transform());
        holder->SetActive(true);
        return parts;
    }

    // A record of `held` motes of `perSpark`, `sparks` sparks, `collected` to count.
    static std::shared_ptr<DM::MoteData> Record(int32_t held, int32_t perSpark, int32_t sparks, int32_t collected) {
        auto record = std::make_shared<DM::MoteData>();
        // perSpark is the maximum of the motes, so isAtMax turns true exactly when a spark is
        // full. The sparks get -1, which means no maximum.
        record->motes = std::make_shared<DM::Resource>(held, perSpark, false);
        record->sparks = std::make_shared<DM::Resource>(sparks, -1, false);
        record->collected = collected;
        return record;
    }

    static String Shown(const Ref<Kelmo::LocalizedText>& text) { return text->text->text(); }
};

// Counts the motes into a record as the results screen does: a full spark
// empties the motes and adds a spark.
void CountLikeTheScreen(const std::shared_ptr<DM::MoteData>& record) {
    // The gain is not awaited, yet the next line reads isAtMax, so the amount has to change inside
    // the call. With 4 of 5 held, the gain makes 5, the maximum is met, the motes go back to 0 and
    // one spark is added.
    Engine::FireAndForget(record->motes->Gain(1));
    if (!record->motes->isAtMax()) return;
    Engine::FireAndForget(record->motes->SetAmount(0));
    Engine::FireAndForget(record->sparks->Gain(1));
}

TEST_F(ViewsTest, AFaderWithAutoHideStartsInvisibleAndOneWithoutKeepsItsPlacedAlphaUntilSkipped) {
    for (bool autoHide : {true, false}) {
        SCOPED_TRACE(autoHide ? "autoHide" : "placed");
        Ref<DM::CanvasGroupFader> fader = Fader(autoHide, 0.4f);
        const float placed = autoHide ? 0.0f : 0.4f;
        EXPECT_EQ(fader->canvasGroup->alpha(), placed);
        // 90 frames are one and a half seconds, longer than the fader's duration of one second, so
        // a fade started by waking would have shown by now.
        Step(90);
        EXPECT_EQ(fader->canvasGroup->alpha(), placed) << "nothing moves it before it is shown or skipped";
        fader->Skip();
        EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f) << "a skip of a fader that never showed leaves it fully visible";
        fader->Hide();
        EXPECT_EQ(fader->canvasGroup->alpha(), 0.0f);
    }
}

TEST_F(ViewsTest, AFaderShowsOverItsDurationFromWhereItStands) {
    Ref<DM::CanvasGroupFader> fader = Fader(false, 0.5f);
    Engine::Task<> shown = fader->Show({});
    // Half of the one second fade. The alpha climbs from the placed 0.5 and not from 0, so it has
    // to lie strictly between 0.5 and 1 here.
    Step(30);
    const float midway = fader->canvasGroup->alpha();
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 1.0f);
    // Now 59 frames have passed and the fade still runs. The two further frames make 61, just past
    // the 60 of the duration, which pins the length to within about a frame.
    Step(29);
    EXPECT_FALSE(shown.IsCompleted());
    Step(2);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f);
}

TEST_F(ViewsTest, CancellingAFadeEndsTheShowInsideTheCancelAndASkipCompletesIt) {
    // The placed alpha of 1 is overridden by autoHide, so the fade starts at 0. That is why a
    // third of the way in, after 20 frames, the alpha can be checked to lie between 0 and 1.
    Ref<DM::CanvasGroupFader> fader = Fader(true, 1.0f);
    CancellationTokenSource source;
    Engine::Task<> shown = fader->Show(source.Token());
    Step(20);
    source.Cancel();
    // No frame is stepped between the cancel and this check, so the task has to end inside the
    // Cancel call itself and not on the next update.
    EXPECT_TRUE(shown.IsCanceled()) << "the await of the fade is bound to the token";
    const float partial = fader->canvasGroup->alpha();
    EXPECT_GT(partial, 0.0f);
    EXPECT_LT(partial, 1.0f);
    fader->Skip();
    EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f);
    Step(60);
    EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f) << "the skip killed the fade";

    // A show that meets an already cancelled token ends at once.
    Engine::Task<> late = fader->Show(source.Token());
    EXPECT_TRUE(late.IsCanceled());
}

TEST_F(ViewsTest, AStatisticLineShowsNameAmountAndItsRenownShareInWholePercent) {
    ListParts parts = List();
    // A percentage line shows reward times amount as a percentage, for example 0.05 x 7 = 0.35,
    // shown as +35%. The falloff rows pass a reward of 0, and their share shrinks as the amount
    // grows: 32 at amount 0, 4 at 14 and 0 at 20.
    struct Case {
        DM::CalculationMethod method;
        float reward;
        int32_t amount;
        const char* percent;  // single precision, rounded down
    };
    const Case cases[] = {
        {DM::CalculationMethod::Percentage, 0.29f, 1, "+29%"},  // 28.999999 in double precision
        {DM::CalculationMethod::Falloff, 0.0f, 0, "+32%"},      // the sum 32 over 100
        {DM::CalculationMethod::Falloff, 0.0f, 14, "+4%"},     // 3 in double precision
        {DM::CalculationMethod::Falloff, 0.0f, 20, "+0%"},
        {DM::CalculationMethod::Percentage, 0.05f, 7, "+35%"},
    };
    std::vector<std::shared_ptr<DM::StatData>> stats;
    for (const Case& c : cases) stats.push_back(std::make_shared<DM::StatData>(3, Stat("Cores broken", c.method, c.reward), c.amount));
    parts.list->SetData(stats);

    // This has to be an ASSERT, because the loop below indexes statViews by the position of each
    // case.
    ASSERT_EQ(parts.list->statViews.Count(), static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Ref<DM::StatView> line = parts.list->statViews[static_cast<int32_t>(i)];
        // Shared pointers compare by identity, so the line has to hold the very record that was
        // passed in, not an equal copy.
        EXPECT_EQ(line->statData(), stats[i]) << "lines keep the data order";
        EXPECT_EQ(Shown(line->nameText), "Cores broken");
        EXPECT_EQ(Shown(line->amountText), Engine::ToString(cases[i].amount));
        EXPECT_EQ(Shown(line->renownText), String(cases[i].percent));
        EXPECT_EQ(line->fader->canvasGroup->alpha(), 0.0f) << "a spawned line waits hidden";
    }
    // SetData alone leaves the separator empty; it is Show that fills it.
    EXPECT_EQ(parts.separator->fillAmount(), 0.0f);
}

TEST_F(ViewsTest, AListRaisesEachStatisticAsItsLineBeginsToShowAfterTheTitle) {
    ListParts parts = List();
    std::vector<std::shared_ptr<DM::StatData>> stats{Value(0, 0.1f, 1), Value(1, 0.1f, 2)};
    parts.list->SetData(stats);
    std::vector<std::pair<int32_t, int32_t>> raised;  // (frame, id)
    int token = 0;
    // Bind gets the address of token, whose value is not read here. The handler captures raised by
    // reference, so both have to outlive every raise of the list.
    parts.list->onStatShown += StatHandler::Bind(&token, [&](std::shared_ptr<DM::StatData> stat) {
        raised.push_back({Engine::Time::frameCount(), stat->id});
    });

    const int32_t start = Engine::Time::frameCount();
    Engine::Task<> shown = parts.list->Show({});
    // Checked before any frame is stepped, so Show must not raise anything synchronously.
    EXPECT_TRUE(raised.empty()) << "the title fades in first";
    StepUntil([&] { return shown.IsCompleted(); }, 400);
    ASSERT_TRUE(shown.IsCompletedSuccessfully());

    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].second, 0);
    EXPECT_EQ(raised[1].second, 1);
    // The fades run one after another, a second each: the title over frames 0 to 60, the first
    // line from 60 to 120, the second from 120 to 180. Each statistic is raised at the start of
    // its own line's fade, hence at about 60 and 120. The tolerance widens from 2 to 4 frames
    // because each hand-over may add a little delay.
    EXPECT_NEAR(raised[0].first - start, Frames(1.0), 2) << "after the title's fade";
    EXPECT_NEAR(raised[1].first - start, Frames(2.0), 3) << "after the first line's fade";
    EXPECT_NEAR(Engine::Time::frameCount() - start, Frames(3.0), 4);
    EXPECT_EQ(parts.separator->fillAmount(), 1.0f) << "the separator filled alongside, without being awaited";
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(parts.list->statViews[i]->fader->canvasGroup->alpha(), 1.0f);
}

TEST_F(ViewsTest, SkippingAListRaisesEveryStatisticAgainAndShowsEveryLine) {
    // Each case shows the list for framesShown frames, cancels, skips, and compares all raises so
    // far. At 2.5 seconds the title and the first line are done and the second line is half way
    // in, so 0 and 1 were raised by the show. The skip then adds 0, 1, 2, which gives five raises
    // in total.
    struct Case {
        const char* name;
        int framesShown;  // -1: never shown
        std::vector<int32_t> expectedRaises;
        float separator;
    };
    const Case cases[] = {
        {"never shown", -1, {0, 1, 2}, 0.0f},                 // a fill that never started stays empty
        {"inside the title", 30, {0, 1, 2}, 1.0f},
        {"inside the second line", Frames(2.5), {0, 1, 0, 1, 2}, 1.0f},  // shown lines raise again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListParts parts = List();
        parts.list->SetData({Value(0, 0.1f, 1), Value(1, 0.1f, 1), Value(2, 0.1f, 1)});
        std::vector<int32_t> raised;
        int token = 0;
        // raised and token live for one round only, while the handler refers to them, so nothing
        // of this list may raise after its round has ended.
        parts.list->onStatShown += StatHandler::Bind(&token, [&](std::shared_ptr<DM::StatData> s) { raised.push_back(s->id); });
        CancellationTokenSource source;
        Engine::Task<> shown;
        // For -1 no Show is called, the task stays empty and the token is never used, so Skip
        // meets a list that only has its data.
        if (c.framesShown >= 0) {
            shown = parts.list->Show(source.Token());
            Step(c.framesShown);
            // The show is ended before the skip, so no running sequence is left that could raise
            // further statistics beside it.
            source.Cancel();
            EXPECT_TRUE(shown.IsCanceled());
        }
        parts.list->Skip();
        EXPECT_EQ(raised, c.expectedRaises);
        EXPECT_EQ(parts.separator->fillAmount(), c.separator);
        EXPECT_EQ(parts.title->canvasGroup->alpha(), 1.0f);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(parts.list->statViews[i]->fader->canvasGroup->alpha(), 1.0f);
        // Two more seconds, longer than any single fade here, give a surviving fade or fill the
        // time to show itself.
        Step(120);
        EXPECT_EQ(parts.separator->fillAmount(), c.separator) << "nothing moves after the skip";
    }
}

TEST_F(ViewsTest, ACounterWithNothingCollectedFadesInAndCountsNothing) {
    MotesParts parts = Motes();
    // 4 of 12 motes and 2 sparks are held, with nothing to count. The fill therefore stays at 4/12
    // and the label at 2, while the counter itself still fades in.
    auto record = Record(4, 12, 2, 0);
    parts.view->SetData({record});
    int raises = 0;
    int token = 0;
    parts.view->onMoteCountIncrease += MoteHandler::Bind(&token, [&](std::shared_ptr<DM::MoteData>) { ++raises; });

    Engine::Task<> shown = parts.view->Show({});
    StepUntil([&] { return shown.IsCompleted(); }, 300);
    ASSERT_TRUE(shown.IsCompletedSuccessfully());
    Ref<DM::MoteView> counter = parts.view->moteViews[0];
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(counter->pingsPool->active.Count(), 0) << "no ping rose";
    EXPECT_EQ(counter->fader->canvasGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(counter->moteCountFill->fillAmount(), 4.0f / 12.0f);
    EXPECT_EQ(Shown(counter->sparkCount.As<DM::ResourceLabelView>()->localizedText), "2");
}

TEST_F(ViewsTest, CountingAcrossASparkBoundaryDrainsTheFillAndShowsTheNewSpark) {
    MotesParts parts = Motes();
    // 3 of 5 held, 4 collected: the counting shows 4, then 0 with a new spark, then 1, 2.
    auto first = Record(3, 5, 0, 4);
    auto second = Record(0, 12, 0, 1);
    parts.view->SetData({first, second});
    Ref<DM::MoteView> counter = parts.view->moteViews[0];
    // One sample per raise for the first record, taken before the mote is counted: the frame, the
    // fill as it stood, the motes still to count and the pings in flight.
    struct CountStep {
        int32_t frame;
        float fillBefore;
        int32_t remainingAfter;
        int32_t activePings;
    };
    std::vector<CountStep> steps;
    std::vector<std::shared_ptr<DM::MoteData>> forwarded;
    int token = 0;
    parts.view->onMoteCountIncrease += MoteHandler::Bind(&token, [&](std::shared_ptr<DM::MoteData> record) {
        forwarded.push_back(record);
        // counter belongs to the first record. The second record's raise is forwarded too, but
        // sampling it would read the wrong counter.
        if (record == first)
            steps.push_back({Engine::Time::frameCount(), counter->moteCountFill->fillAmount(), counter->remainingMotes,
                             counter->pingsPool->active.Count()});
        // The view only raises; it is this handler that changes the record. It runs after the
        // sampling, so fillBefore shows the state that the previous mote left behind.
        CountLikeTheScreen(record);
    });

    EXPECT_FLOAT_EQ(counter->moteCountFill->fillAmount(), 0.6f);
    Engine::Task<> shown = parts.view->Show({});
    StepUntil([&] { return shown.IsCompleted(); }, 400);
    ASSERT_TRUE(shown.IsCompletedSuccessfully());

    ASSERT_EQ(steps.size(), 4u);
    // Traced from 3 of 5: the first raise finds 3/5 = 0.6 and makes 4, the second finds 4/5 = 0.8
    // and fills the spark, which empties the motes. The third finds 0 and the fourth 1/5 = 0.2.
    // The last mote leaves 2/5, the 0.4 checked after the loop.
    const float fills[] = {0.6f, 0.8f, 0.0f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(steps[i].fillBefore, fills[i]);
        // Of 4 collected motes the first raise already sees 3 remaining, and the last one sees 0.
        EXPECT_EQ(steps[i].remainingAfter, 3 - i) << "the count drops before the raise";
        EXPECT_GE(steps[i].activePings, 1) << "a ping rises with every step";
        if (i > 0) {
            EXPECT_EQ(steps[i].frame - steps[i - 1].frame, 3) << "0.05 s per step";
        }
    }
    EXPECT_FLOAT_EQ(counter->moteCountFill->fillAmount(), 0.4f);
    EXPECT_EQ(first->motes->amount(), 2);
    EXPECT_EQ(first->sparks->amount(), 1);
    EXPECT_EQ(Shown(counter->sparkCount.As<DM::ResourceLabelView>()->localizedText), "1");
    ASSERT_EQ(forwarded.size(), 5u) << "the second counter counts after the first";
    EXPECT_EQ(forwarded.back(), second);
    // The last pings are still rising when the show completes, so they get half a second to finish
    // before the pool is checked.
    Step(30);
    EXPECT_EQ(counter->pingsPool->active.Count(), 0) << "every ping went back to its pool";
}

TEST_F(ViewsTest, ACounterCancelledInsideAStepEndsAfterItsRaiseAndTheSkipRaisesTheRest) {
    MotesParts parts = Motes();
    auto record = Record(0, 12, 0, 5);
    parts.view->SetData({record});
    Ref<DM::MoteView> counter = parts.view->moteViews[0];
    int raises = 0;
    int token = 0;
    parts.view->onMoteCountIncrease += MoteHandler::Bind(&token, [&](std::shared_ptr<DM::MoteData> r) {
        ++raises;
        CountLikeTheScreen(r);
    });

    CancellationTokenSource source;
    Engine::Task<> shown = parts.view->Show(source.Token());
    // Waits for the second raise and not for a fixed frame, so the test does not depend on how
    // long the fades before the counting take.
    StepUntil([&] { return raises == 2; }, 200);
    Step(1);  // inside the second step's fill
    source.Cancel();
    EXPECT_TRUE(shown.IsCanceled());
    // Two of five motes are raised and three remain. The cancel neither raises another one nor
    // takes back the one whose step it interrupts.
    EXPECT_EQ(raises, 2);
    EXPECT_EQ(counter->remainingMotes, 3);

    // The skip raises the three motes that the count did not reach, so 2 + 3 gives the 5
    // collected. The handler counts all of them into the record, and 5 stays below the 12 of a
    // spark, so nothing is drained.
    parts.view->Skip();
    EXPECT_EQ(raises, 5) << "the remaining motes are raised once each";
    EXPECT_EQ(record->motes->amount(), 5);
    EXPECT_EQ(counter->remainingMotes, 3) << "the count keeps its value";
    EXPECT_FLOAT_EQ(counter->moteCountFill->fillAmount(), 2.0f / 12.0f)
        << "the step's fill completes; it is not moved to the final share";
    EXPECT_EQ(parts.view->fader->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(counter->fader->canvasGroup->alpha(), 1.0f);
}

TEST_F(ViewsTest, TheRenownPanelBindsItsViewsInOrderAndFadesThemTogether) {
    Ref<Engine::GameObject> holder = UiChild("Holder", nullptr);
    holder->SetActive(false);
    Ref<Engine::GameObject> renown = UiChild("TotalRenown", holder->transform());
    auto view = renown->AddComponent<DM::TotalRenownView>();
    std::vector<Ref<DM::ResourceLabelView>> labels;
    for (const char* name : {"Total", "Level", "Next", "Bar"}) {
        labels.push_back(LabelChild(name, renown->transform()));
        // The faders keep their default duration, and the timing check below expects it to be one
        // second. Changing that default changes the frame count this test needs.
        view->faders.push_back(labels.back()->gameObject()->AddComponent<DM::CanvasGroupFader>());
    }
    view->totalRenownView = labels[0];
    view->levelView = labels[1];
    view->nextLevelView = labels[2];
    view->renownBarView = labels[3];
    // Only now does the panel wake, with its four faders and four label references already
    // assigned.
    holder->SetActive(true);

    std::vector<std::shared_ptr<DM::Resource>> resources;
    for (int i = 0; i < 4; ++i) resources.push_back(std::make_shared<DM::Resource>(10 * (i + 1), -1, false));
    view->SetResources(resources[0], resources[1], resources[2], resources[3]);
    // The labels were wired as total, level, next and bar, and SetResources takes its arguments in
    // the same order. Comparing the pointers would reveal any two that were swapped.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->resource(), resources[i]) << i;

    Engine::Task<> shown = view->Show({});
    const int frames = StepUntil([&] { return shown.IsCompleted(); }, 400);
    // One after another, four fades of a second would take about 240 frames instead of 60.
    EXPECT_NEAR(frames, Frames(1.0), 2) << "the four fades run at once";
    for (const auto& fader : view->faders) EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f);

    // The first show left every alpha at 1, so the faders are hidden to give the second show
    // something to fade.
    for (const auto& fader : view->faders) fader->Hide();
    CancellationTokenSource source;
    Engine::Task<> again = view->Show(source.Token());
    Step(10);
    source.Cancel();
    EXPECT_TRUE(again.IsCanceled()) << "one cancellation ends every fade's await";
    view->Skip();
    for (const auto& fader : view->faders) EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f);
}

TEST_F(ViewsTest, APingRisesFromWhereItStartedAndGoesBackToItsPool) {
    Ref<Engine::GameObject> holder = UiChild("Holder", nullptr);
    holder->SetActive(false);
    Ref<DM::MoteView> counter = BuildMoteCounterTemplate(holder->transform());
    // The counter's own flag is set while its holder is still off, so the counter wakes only when
    // the holder is switched on.
    counter->gameObject()->SetActive(true);
    holder->SetActive(true);
    Ref<Kelmo::PrefabPool> pool = counter->pingsPool;

    // The second round spawns after a ping has gone back to the pool. It has to start at 0 again,
    // so the 50 reached in the first round must not carry over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Ref<DM::PingView> ping = pool->Spawn<DM::PingView>();
        ASSERT_TRUE(ping);
        ping->Animate();
        EXPECT_EQ(ping->rectTransform->anchoredPosition().y, 0.0f) << "it starts where it was placed";
        Step(6);
        EXPECT_GT(ping->rectTransform->anchoredPosition().y, 0.0f);
        // The 60 frames are an upper bound. The check that follows tells a ping that returned from
        // a wait that ran out.
        StepUntil([&] { return pool->active.Count() == 0; }, 60);
        EXPECT_EQ(pool->active.Count(), 0);
        EXPECT_FALSE(ping->gameObject()->activeSelf());
        EXPECT_EQ(ping->rectTransform->anchoredPosition().y, 50.0f) << "it rose to its target";
    }
}

TEST_F(ViewsTest, APingWhosePoolIsGoneEndsQuietly) {
    // The capture starts before anything is built, so it also holds errors logged during the setup
    // and the destruction.
    Testing::LogCapture log;
    Ref<Engine::GameObject> holder = UiChild("Holder", nullptr);
    holder->SetActive(false);
    Ref<DM::MoteView> counter = BuildMoteCounterTemplate(holder->transform());
    counter->gameObject()->SetActive(true);
    holder->SetActive(true);
    Ref<DM::PingView> ping = counter->pingsPool->Spawn<DM::PingView>();
    ping->Animate();
    Step(3);
    Engine::Object::Destroy(Ref<Engine::Object>(holder));  // the screen is left during the rise
    // Half a second is enough for a ping to finish its rise, so the moment at which it would
    // return to the destroyed pool falls within these frames.
    Step(30);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

} // namespace
} // namespace ScoringTesting
