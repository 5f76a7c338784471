// The beast's HUD views: the condition bar, the tile health overlay, the
// damage number and the element tooltip.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastConditionView.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDamageDisplay.h"
#include "game/battle/beast/BeastElementTooltipShower.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/TextAlertView.h"
#include "game/core/Resource.h"
#include "game/data/ArcaneGlyphsData.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/localization/LocalizedText.h"
#include "support/EngineTest.h"
#include "support/battle/BeastBuilder.h"
#include "support/battle/SettingsManagerAssets.h"
#include "support/battle/WorldReset.h"

namespace BeastViewsTests {
namespace {

using DM::BeastConditionType;
using DM::BeastConditionView;
using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector3;

// Passing false to SetParent keeps the local values, so the child is placed relative to its parent
// instead of holding its world position.
Ref<GameObject> Child(const char* name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = GameObject::New<Engine::RectTransform>(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Returns the component instead of the object; callers that need the object go through
// gameObject().
template <class T>
Ref<T> ChildWith(const char* name, const Ref<GameObject>& parent) {
    return Child(name, parent)->AddComponent<T>();
}

// Gives each test a fresh beast with one bone. The asset database is emptied both before and
// after, so settings assets from one test cannot reach another, and the world clock is reset on
// both sides for the same reason.
class BeastViewTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Testing::ResetWorldClock();
        // The settings assets are registered before the builder creates the beast, so they are
        // available from its first use.
        Testing::AddAllSettingsAssets();
        builder = std::make_unique<Testing::BeastBuilder>();
        bone = builder->Bone("Spine");
    }
    void TearDown() override {
        // The beast is torn down while the engine still runs; after EngineTest::TearDown() that
        // would be too late.
        builder.reset();
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }
    // Does not step frames: the task must already be complete when it is passed in. A failed
    // ASSERT leaves only this helper, so the calling test carries on.
    static void Finish(const Engine::Task<>& task) { ASSERT_TRUE(task.IsCompletedSuccessfully()); }

    std::unique_ptr<Testing::BeastBuilder> builder;
    Ref<GameObject> bone;
};

// ---------------------------------------------------------------------------
// Condition bar

class ConditionBarTest : public BeastViewTest {
protected:
    void SetUp() override {
        BeastViewTest::SetUp();
        builder->AddTile<DM::BeastCore>(bone, "Heart");
        builder->Setup(5, 3);
        // This is the resource the bar follows, so tests drive the bar by changing it and never
        // touch the bar's amount directly. The 5 given to Setup() is its maximum, as the \"0 of
        // 5\" text shows.
        buildup = builder->beast->GetConditionBuildup(BeastConditionType::Scar);

        Ref<GameObject> hud = GameObject::New<Engine::RectTransform>("Hud");
        Ref<GameObject> go = Child("ScarBar", hud);
        bar = go->AddComponent<BeastConditionView>();
        bar->conditionType = BeastConditionType::Scar;
        bar->fillRect = Child("Fill", go)->GetComponent<Engine::RectTransform>();
        bar->fillRect->anchorMin(Engine::Vector2(0.0f, 0.0f));
        // Starts the fill at 0.7 so that the reset to 0 made by SetBeast() is visible. The height
        // of 1 must survive every change, since only x carries the fraction.
        bar->fillRect->anchorMax(Engine::Vector2(0.7f, 1.0f));
        bar->textField = ChildWith<Engine::TextMeshProUGUI>("Text", go);
        bar->textFieldEvent = bar->textField->gameObject()->AddComponent<Kelmo::LocalizedText>();
        // Each localized text writes into the text field on its own object, so the tests can read
        // the result from the plain field.
        bar->textFieldEvent->text = bar->textField;
        bar->subtextField = ChildWith<Engine::TextMeshProUGUI>("Subtext", go);
        bar->subtextFieldEvent = bar->subtextField->gameObject()->AddComponent<Kelmo::LocalizedText>();
        bar->subtextFieldEvent->text = bar->subtextField;
        bar->frameImage = ChildWith<Engine::Image>("Frame", go);
        bar->fillImage = bar->fillRect->gameObject()->AddComponent<Engine::Image>();
        bar->highlightImage = ChildWith<Engine::Image>("Highlight", go);
        Ref<GameObject> alertObject = Child("Alert", hud);
        // Inactive until the bar announces something. This also lets the component be added and
        // its fields filled before it wakes, and makes activeSelf() a sign that the alert was
        // started.
        alertObject->SetActive(false);
        bar->alertView = alertObject->AddComponent<DM::TextAlertView>();
        bar->alertView->text = alertObject->AddComponent<Engine::TextMeshProUGUI>();
        // The size stays at 1 throughout, while the alpha below falls from 1 to 0 over one second.
        bar->alertView->sizeCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
        bar->alertView->alphaCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        // The four colours all differ, so a check for one of them cannot pass by accident when
        // another was applied.
        bar->normalBar = Color(0.1f, 0.1f, 0.1f, 1.0f);
        bar->normalText = Color(0.9f, 0.9f, 0.9f, 1.0f);
        bar->activeBar = Color(1.0f, 0.5f, 0.0f, 1.0f);
        bar->activeText = Color(0.0f, 0.0f, 0.2f, 1.0f);
        bar->normalString = "building";
        bar->activeString = "SCARRED";
        bar->fadingString = "last turn";
        // The first place takes the current amount and the second the maximum: \"2 of 5\" after a
        // gain of 2.
        bar->buildupFormat = "{0} of {1}";
        // Comes last because it fills in texts, colours and fill at once, using the fields set
        // above; the first test reads them without stepping a frame.
        bar->SetBeast(builder->beast);
    }

    bool Shown() const { return bar->gameObject()->activeSelf(); }
    Engine::String MainText() const { return bar->textField->text(); }
    Engine::String SecondLine() const { return bar->subtextField->text(); }
    // Requires the gain to complete on the spot, so it suits only changes that nothing makes wait.
    // A gain that brings the alert goes through GainCondition() instead.
    void Gain(int32_t n) { ASSERT_TRUE(buildup->Gain(n).IsCompletedSuccessfully()); }
    void SetAmount(int32_t n) { Finish(buildup->SetAmount(n)); }
    // The bar's condition, gained as the beast gains it (the buildup full).
    Ref<DM::BeastCondition> GainCondition(Engine::Task<>& announced) {
        // Adding the full maximum triggers the condition in one go. The task is handed out through
        // the parameter because it stays pending while the alert plays, yet the condition is
        // already on the beast's root when this call returns.
        announced = builder->beast->AddConditionBuildup(BeastConditionType::Scar, buildup->max());
        return builder->root->GetComponent<DM::ScarCondition>();
    }

    std::shared_ptr<DM::Resource> buildup;
    Ref<BeastConditionView> bar;
};

TEST_F(ConditionBarTest, TheBarIsHiddenUntilItsBuildupFirstRises) {
    // Everything below is already prepared while the bar is hidden, so it has the right content
    // when it first appears.
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(bar->percent(), 0.0f);
    EXPECT_FLOAT_EQ(bar->fillRect->anchorMax().y, 1.0f) << "only x is the fraction";
    EXPECT_EQ(bar->state(), BeastConditionView::BuildingUp);
    EXPECT_EQ(MainText(), "0 of 5");
    EXPECT_EQ(SecondLine(), "building");
    EXPECT_EQ(bar->fillImage->color(), bar->normalBar);
    EXPECT_EQ(bar->textField->color(), bar->normalText);

    Gain(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(MainText(), "2 of 5");
}

TEST_F(ConditionBarTest, TheFillOvershootsAndSettlesOnTheBuildup) {
    Step();  // a frame has run: the first step below moves by one frame's time
    const float dt = Engine::Time::deltaTime();
    Gain(2);
    // Read before any Step(): the gain itself already moves the fill by one frame's worth of time.
    // With the 20 steps below, fills has 21 entries, indexed 0 to 20.
    float highest = bar->percent();
    std::vector<float> fills{bar->percent()};
    for (int i = 0; i < 20; ++i) {
        Step();
        fills.push_back(bar->percent());
        highest = std::max(highest, bar->percent());
    }
    // The target is 2 of 5, or 0.4, and the ease lasts 0.2 s. At 60 frames per second the first
    // step is at one twelfth of it.
    EXPECT_FLOAT_EQ(fills.front(), 0.4f * Kelmo::ZeRere::SmoothOutElastic(dt / 0.2f)) << "the first step at once";
    EXPECT_GT(highest, 0.4f) << "the unclamped ease overshoots";
    EXPECT_NEAR(fills.back(), 0.4f, 1e-3f);
    // The animation covers 12 frames, so the last two entries lie well past its end and must match
    // exactly.
    EXPECT_FLOAT_EQ(fills[19], fills[20]) << "done after barAnimTime";
}

TEST_F(ConditionBarTest, ASecondChangeTakesOverFromTheCurrentFill) {
    Gain(2);
    // Three frames are a quarter of the 0.2 s ease, so the second change arrives while the first
    // is still moving.
    Step(3);
    const float from = bar->percent();
    Gain(1);
    const float dt = Engine::Time::deltaTime();
    // The new ease runs from the fill as it stood to 3 of 5, or 0.6. Starting from 0.4, the old
    // target, would make the bar jump.
    EXPECT_FLOAT_EQ(bar->percent(), from + (0.6f - from) * Kelmo::ZeRere::SmoothOutElastic(dt / 0.2f));
    Step(20);
    EXPECT_NEAR(bar->percent(), 0.6f, 1e-3f);
}

TEST_F(ConditionBarTest, AnEmptyBarHidesUnlessItRefillsInTime) {
    Gain(3);
    // Lets the first fill finish, so that only the emptying is in progress below.
    Step(20);
    SetAmount(0);
    // Six frames are 0.1 s, half of the delay before an empty bar hides.
    Step(6);
    EXPECT_TRUE(Shown());
    Gain(1);  // within 0.2 s: the hide is cancelled
    // Half a second runs far past the moment the first hide was due, so a timer that had not been
    // cancelled would show here.
    Step(30);
    EXPECT_TRUE(Shown());

    SetAmount(0);
    // The delay starts afresh with the second emptying: 12 frames at 60 per second, with nothing
    // left over from the cancelled one.
    EXPECT_EQ(StepUntil([&] { return !Shown(); }, 60), 12) << "0.2 s of scaled time";
    Gain(2);
    EXPECT_TRUE(Shown()) << "shown again when it rises";
}

// Walks one condition through its states in order: active on the gain, fading when one turn is
// left, and building up again once lost. Each later step relies on the state left by the one
// before.
TEST_F(ConditionBarTest, TheConditionIsAnnouncedMarkedInItsLastTurnAndLost) {
    Engine::Task<> announced;
    Ref<DM::BeastCondition> condition = GainCondition(announced);
    ASSERT_TRUE(condition);
    EXPECT_EQ(bar->state(), BeastConditionView::Active);
    EXPECT_EQ(MainText(), "SCARRED");
    EXPECT_FALSE(bar->subtextField->gameObject()->activeSelf());
    EXPECT_EQ(bar->highlightImage->color(), bar->activeBar);
    EXPECT_EQ(bar->fillImage->color(), bar->activeBar);
    // The active colours swap roles on the frame: it takes the text colour, while the fill and the
    // highlight take the bar colour.
    EXPECT_EQ(bar->frameImage->color(), bar->activeText);
    EXPECT_TRUE(bar->alertView->gameObject()->activeSelf());
    EXPECT_FALSE(announced.IsCompleted()) << "the gain waits for the alert";
    // Steps 60 frames at most; if the alert never ended, the next line would fail instead of the
    // test hanging.
    StepUntil([&] { return announced.IsCompleted(); }, 60);
    EXPECT_TRUE(announced.IsCompletedSuccessfully());

    // The bar listens to the duration resource, so setting it to 1 is enough to mark the last turn
    // without playing any turns.
    Finish(condition->duration()->SetAmount(1));
    EXPECT_EQ(bar->state(), BeastConditionView::Fading);
    EXPECT_TRUE(bar->subtextField->gameObject()->activeSelf());
    EXPECT_EQ(SecondLine(), "last turn");
    EXPECT_EQ(MainText(), "SCARRED");

    // Raises the event directly instead of ending the condition. The buildup is therefore not
    // reset, which is why the main text stays as it was.
    Finish(builder->beast->onLoseCondition->Invoke(condition));
    EXPECT_EQ(bar->state(), BeastConditionView::BuildingUp);
    EXPECT_EQ(MainText(), "SCARRED") << "the texts wait for the buildup's reset";
    // Were the bar still listening, this change to the duration could alter its state again after
    // the loss.
    Finish(condition->duration()->SetAmount(0));
    EXPECT_EQ(bar->state(), BeastConditionView::BuildingUp) << "the duration is no longer followed";
}

TEST_F(ConditionBarTest, OtherConditionsAndAClearedBeastAreIgnored) {
    // The task is complete at once because no bar here follows this condition, so no alert holds
    // it up.
    Finish(builder->beast->AddConditionBuildup(BeastConditionType::Anger, 5));
    EXPECT_EQ(bar->state(), BeastConditionView::BuildingUp);
    EXPECT_FALSE(Shown());

    bar->ClearBeast();
    EXPECT_FALSE(bar->beast());
    EXPECT_FALSE(bar->conditionBuildup());
    // The fixture still has the resource, so this changes the very buildup the bar followed before
    // it was cleared.
    Gain(2);
    EXPECT_FALSE(Shown());
    Engine::Task<> announced;
    GainCondition(announced);
    EXPECT_EQ(bar->state(), BeastConditionView::BuildingUp);
    // The same gain stays pending when the bar is attached. Completing right away shows that the
    // cleared bar neither announces the condition nor delays the beast.
    Finish(announced);
}

// ---------------------------------------------------------------------------
// Tile health overlay

class HealthOverlayTest : public BeastViewTest {
protected:
    // Builds the smallest glyph data that works: one entry with the id \"Moon\" and a real sprite,
    // which a glyph tile finds by its key.
    void SetUp() override {
        BeastViewTest::SetUp();
        texture = Engine::Texture2D::New(8, 8);
        sprite = Engine::Sprite::Create(Ref<Engine::Texture2D>(texture), Engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
        glyphs = Engine::ScriptableObject::CreateInstance<DM::ArcaneGlyphsData>();
        auto glyph = std::make_shared<DM::GlyphData>();
        glyph->id = "Moon";
        glyph->sprite = Ref<Engine::Sprite>(sprite);
        glyphs->glyphs.push_back(glyph);
    }

    // An overlay under the tile of `part`, watching its entity.
    template <class Part>
    Ref<DM::BeastHealthDisplay> Overlay(const Ref<Part>& part, bool withGlyph) {
        // The glyph tile is added before the overlay starts watching, since the overlay takes its
        // glyph from the part's object at that point.
        if (withGlyph) {
            Ref<DM::GlyphTile> tile = part->gameObject()->template AddComponent<DM::GlyphTile>();
            tile->glyphsData = Ref<DM::ArcaneGlyphsData>(glyphs);
            tile->glyphKey = "Moon";
        }
        Ref<GameObject> go = Child("Health", part->gameObject());
        Ref<DM::BeastHealthDisplay> display = go->AddComponent<DM::BeastHealthDisplay>();
        display->healthText = ChildWith<Engine::TextMeshProUGUI>("Number", go);
        display->glyphImage = ChildWith<Engine::Image>("Glyph", go);
        // The authored colour must be in place before WatchEntity(), as the overlay keeps it to
        // restore after the image has been greyed.
        display->glyphImage->color(authored);
        display->vitalMarker = Child("Vital", go);
        // Comes last because it refreshes the display immediately: several tests read the number,
        // marker or glyph right after Overlay() returns.
        display->WatchEntity(part->entity());
        return display;
    }
    static bool Active(const Ref<GameObject>& go) { return go->activeSelf(); }

    // Clearly not grey, so the protected and unprotected looks cannot be confused.
    const Color authored = Color(0.2f, 0.4f, 1.0f, 1.0f);
    std::shared_ptr<Engine::Texture2D> texture;
    std::shared_ptr<Engine::Sprite> sprite;
    std::shared_ptr<DM::ArcaneGlyphsData> glyphs;
};

// Both conditions are needed to hide the number: being a scale and having a maximum of 1. The
// other two cases each break one of them.
TEST_F(HealthOverlayTest, TheNumberIsLeftOutOnlyForOneHitScales) {
    struct Case {
        const char* name;
        bool scale;
        int health;
        const char* shown;  // null: hidden
    };
    const Case cases[] = {
        {"a scale of maximum 1", true, 1, nullptr},
        {"a scale of maximum 2", true, 2, "2"},
        {"a core of maximum 1", false, 1, "1"},
    };
    // Holds pointers into the cases array, which stays in place for the whole test.
    std::vector<std::pair<const Case*, Ref<DM::BeastHealthDisplay>>> overlays;
    for (const Case& c : cases) {
        Ref<DM::BeastHealthDisplay> display =
            c.scale ? Overlay(builder->AddTile<DM::BeastScale>(bone, c.name, c.health), false)
                    : Overlay(builder->AddTile<DM::BeastCore>(bone, c.name, c.health), false);
        overlays.emplace_back(&c, display);
    }
    // Here the overlays are already watching when Setup() runs; the marker test does it the other
    // way round.
    builder->Setup();
    for (const auto& [c, display] : overlays) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(Active(display->healthText->gameObject()), c->shown != nullptr);
        if (c->shown) {
            EXPECT_EQ(display->healthText->text(), c->shown);
        }
        EXPECT_FALSE(Active(display->glyphImage->gameObject())) << "no glyph tile";
    }
}

TEST_F(HealthOverlayTest, TheNumberFollowsTheHealth) {
    Ref<DM::BeastCore> core = builder->AddTile<DM::BeastCore>(bone, "Heart", 4);
    Ref<DM::BeastHealthDisplay> display = Overlay(core, false);
    builder->Setup();
    EXPECT_EQ(display->healthText->text(), "4");
    // The loss of 3 from 4 must reach the text without a frame being stepped, so the overlay
    // reacts to the change itself and does not poll.
    ASSERT_TRUE(core->entity()->health()->Lose(3).IsCompletedSuccessfully());
    EXPECT_EQ(display->healthText->text(), "1");

    // The health moves to 2 afterwards, a value the text has not shown yet, so a listener left
    // behind would be noticed.
    display->StopWatchingEntity();
    Finish(core->entity()->health()->SetAmount(2));
    EXPECT_EQ(display->healthText->text(), "1") << "no longer watched";
}

TEST_F(HealthOverlayTest, OnlyAVitalCoreCarriesTheMarker) {
    Ref<DM::BeastCore> vital = builder->AddTile<DM::BeastCore>(bone, "Heart", 2);
    // The core is listed as vital before Setup(), and the overlays are made after it. All three
    // parts have 2 health, so only this listing and the part type set them apart.
    builder->AddVital(vital);
    Ref<DM::BeastCore> other = builder->AddTile<DM::BeastCore>(bone, "Lung", 2);
    Ref<DM::BeastScale> scale = builder->AddTile<DM::BeastScale>(bone, "Scale", 2);
    builder->Setup();
    EXPECT_TRUE(Active(Overlay(vital, false)->vitalMarker));
    EXPECT_FALSE(Active(Overlay(other, false)->vitalMarker));
    EXPECT_FALSE(Active(Overlay(scale, false)->vitalMarker));
}

TEST_F(HealthOverlayTest, AGlyphShowsItsColourOnlyWhileItProtects) {
    Ref<DM::BeastCore> core = builder->AddTile<DM::BeastCore>(bone, "Heart", 2);
    Ref<DM::BeastScale> scale = builder->AddTile<DM::BeastScale>(bone, "Scale", 2);
    builder->Setup();
    // Set on the core only. The scale's glyph is expected in its authored colour without the test
    // touching its flag.
    core->entity()->isInvulnerable = true;
    Ref<DM::BeastHealthDisplay> coreOverlay = Overlay(core, true);
    Ref<DM::BeastHealthDisplay> scaleOverlay = Overlay(scale, true);

    for (const Ref<DM::BeastHealthDisplay>& display : {coreOverlay, scaleOverlay}) {
        EXPECT_TRUE(Active(display->glyphImage->gameObject()));
        EXPECT_EQ(display->glyphImage->sprite(), Ref<Engine::Sprite>(sprite));
        EXPECT_EQ(display->glyphImage->color(), authored);
    }
    core->entity()->isInvulnerable = false;
    // The flag is a plain field that tells nobody when it changes, so the display has to be
    // refreshed by hand here and again below.
    coreOverlay->UpdateDisplay();
    EXPECT_EQ(coreOverlay->glyphImage->color(), Color::grey()) << "unprotected";
    core->entity()->isInvulnerable = true;
    coreOverlay->UpdateDisplay();
    // By now the image itself is grey, so the colour can come only from what the overlay stored
    // earlier.
    EXPECT_EQ(coreOverlay->glyphImage->color(), authored) << "the saved colour comes back";
}

TEST_F(HealthOverlayTest, TheOverlayStaysUprightAndUnmirrored) {
    Ref<DM::BeastCore> core = builder->AddTile<DM::BeastCore>(bone, "Heart", 2);
    builder->Setup();
    Ref<DM::BeastHealthDisplay> display = Overlay(core, false);
    // The values 2 and 3 differ from each other and from 1, so a scale that was reset or had its
    // axes mixed up would show.
    display->transform()->localScale(Vector3(2.0f, 3.0f, 1.0f));
    core->transform()->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, 75.0f));
    core->transform()->localScale(Vector3(-1.0f, 1.0f, 1.0f));
    // The correction happens during a frame, not when the tile's transform is changed.
    Step();
    const Vector3 up = display->transform()->up();
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    // The tile's x scale of -1 times -2 gives 2 overall, so the number reads the right way round.
    EXPECT_FLOAT_EQ(display->transform()->localScale().x, -2.0f) << "cancels the tile's mirror";
    EXPECT_FLOAT_EQ(display->transform()->localScale().y, 3.0f);
    core->transform()->localScale(Vector3(1.0f, 1.0f, 1.0f));
    Step();
    // The sign follows the tile's current scale and the size of 2 is kept. Flipping it blindly on
    // every frame would pass the first check and fail on later frames.
    EXPECT_FLOAT_EQ(display->transform()->localScale().x, 2.0f);
}

// ---------------------------------------------------------------------------
// Damage number and element tooltip

TEST_F(BeastViewTest, TheDamageNumberIsSigned) {
    struct Case {
        int32_t amount;
        const char* shown;
    };
    // Damage is shown as a loss, so the sign is the reverse of the amount and healing gets a plus,
    // as does zero. The negation of INT32_MIN does not fit in 32 bits, so the expected 2147483648
    // needs a wider type.
    const Case cases[] = {{5, "-5"}, {1, "-1"}, {0, "+0"}, {-3, "+3"}, {INT32_MIN, "+2147483648"}};
    Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI>("Damage");
    Ref<DM::BeastDamageDisplay> display = go->AddComponent<DM::BeastDamageDisplay>();
    display->damageText = go->GetComponent<Engine::TextMeshProUGUI>();
    for (const Case& c : cases) {
        display->UpdateDisplay(c.amount);
        EXPECT_EQ(display->damageText->text(), c.shown) << c.amount;
    }
}

TEST_F(BeastViewTest, TheElementTooltipDescribesTheFoughtBeastsElement) {
    // Nothing links the tooltip to this manager by hand; it has to find the fight's beast through
    // it on its own.
    Ref<DM::FightManager> manager = GameObject::New("Fight")->AddComponent<DM::FightManager>();
    // Never woken: the description needs no tooltip panel.
    Ref<GameObject> go = GameObject::New<Engine::RectTransform>("ElementTooltip");
    go->SetActive(false);
    Ref<DM::BeastElementTooltipShower> shower = go->AddComponent<DM::BeastElementTooltipShower>();
    // A null string, not an empty one, stands for having nothing to describe.
    EXPECT_TRUE(shower->GetTooltipDescriptionString().IsNull()) << "no beast yet";

    auto element = Engine::ScriptableObject::CreateInstance<DM::BeastElement>();
    element->description = "Burns through block.";
    auto identity = Engine::ScriptableObject::CreateInstance<DM::BeastIdentity>();
    identity->element = Ref<DM::BeastElement>(element);
    builder->beast->identity = Ref<DM::BeastIdentity>(identity);
    // Until this call the manager has no beast. From here the text is reached through the beast's
    // identity and that identity's element, and the same tooltip object picks it up on the next
    // request.
    manager->beast(builder->beast);
    EXPECT_EQ(shower->GetTooltipDescriptionString(), "Burns through block.");
}

} // namespace
} // namespace BeastViewsTests
