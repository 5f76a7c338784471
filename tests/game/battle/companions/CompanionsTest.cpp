// Battle companions: the noble's ring of areas (positions with a fixed
// seed), its damage that spares vital cores, the HUD icons and the splash.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/CompanionSplashView.h"
#include "game/battle/avatar/CompanionView.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/NobleBattleCompanion.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/data/CompanionData.h"
#include "game/battle/avatar/AvatarFixture.h"
#include "support/battle/BeastTurnsBuilder.h"

namespace CompanionTests {
namespace {

using namespace AvatarTests;
using DM::Entity;
using DM::NobleBattleCompanion;

// Notes where each copy of the area prefab was placed.
class AreaProbe : public Engine::MonoBehaviour {
public:
    // Static because the probes sit on copies that the test holds no reference to. It outlives a
    // test, so it must be emptied before a run whose positions are to be counted.
    static inline std::vector<Vector2> placed;
protected:
    // Reads the position on waking, so a copy must already be in place by then. The order of the
    // list is the order in which the areas appeared.
    void Awake() override { placed.push_back(Vector2(transform()->position())); }
};

// Fixture for the noble: a fight of known size, a joined avatar with the noble as its companion,
// and an area prefab that reports where its copies land. The HUD and splash fixtures build on it
// and use the same data and sprites.
class CompanionTest : public AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        AreaProbe::placed.clear();
        fight = MakeFight(1000.0f);  // 1000 x 800: the ring's radius is 200
        avatar = JoinedAvatar();
        fight->avatar(avatar);
        data = Engine::ScriptableObject::CreateInstance<DM::CompanionData>();
        data->name("Noble");
        data->displayName = "The Noble";
        data->battleAbilityDescription = "Rains blows";
        data->splashDialogue = "For the realm!";
        // This key matches the guid that AddSprite registers below, and that is how the reference
        // finds its sprite.
        data->icon = Engine::AssetReferenceT<Engine::Sprite>(Engine::String("noble-icon"));
        data->splashImage = Engine::AssetReferenceT<Engine::Sprite>(Engine::String("noble-splash"));
        assets.push_back(data);
        AddSprite("noble-icon");
        AddSprite("noble-splash");
        noble = GameObject::New<NobleBattleCompanion>("Noble")->GetComponent<NobleBattleCompanion>();
        noble->transform()->SetParent(avatar->transform());
        noble->companion = Ref<DM::CompanionData>(data);
        noble->aoePrefab = AreaPrefab();
        // Short delays, so that a whole ring finishes well within the step limit of Finish.
        noble->aoePreDelay = 0.1f;
        noble->aoePostDelay = 0.1f;
        avatar->AddCompanion(noble);
    }
    // Registers a sprite in the asset catalogue under the key as its guid. The catalogue gets a
    // factory and not a finished sprite, so nothing is built until the factory is called.
    static void AddSprite(const char* key) {
        Engine::CatalogueEntry entry;
        entry.address = Engine::String("sprites/") + key;
        entry.guid = key;
        entry.type = "Engine.Sprite";
        entry.factory = [] {
            auto texture = Engine::Texture2D::New(4, 4);
            return std::shared_ptr<Engine::Object>(
                Engine::Sprite::Create(Ref<Engine::Texture2D>(texture), Engine::Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f)));
        };
        Engine::AssetDatabase::AddAsset(entry);
    }
    // Builds the area the noble copies: a circle collider of radius 20, the area itself, and the
    // probe that notes each copy's position.
    Ref<DM::AreaOfEffect> AreaPrefab() {
        std::shared_ptr<GameObject> prefab =
            GameObject::NewAsset<Engine::CircleCollider2D, DM::AreaOfEffect, AreaProbe>("Ring Blast");
        prefab->GetComponent<Engine::CircleCollider2D>()->radius(20.0f);
        Ref<DM::AreaOfEffect> area = prefab->GetComponent<DM::AreaOfEffect>();
        area->overlapCollider = prefab->GetComponent<Engine::CircleCollider2D>();
        area->flashTime = 0.0f;
        // The method returns just a Ref, so the owning pointer is stored here to outlast this
        // call.
        prefabs.push_back(prefab);
        return area;
    }
    // Degrees clockwise from straight down of a ring point, in [0, 360).
    static float FromDown(Vector2 p) {
        // Negating both parts makes straight down the zero angle and left the quarter turn: (0,
        // -200) gives atan2(0, 200) = 0 degrees and (-200, 0) gives atan2(200, 0) = 90. Right
        // gives -90, which the next line turns into 270.
        float deg = std::atan2(-p.x, -p.y) * Engine::Mathf::Rad2Deg;
        return deg < 0.0f ? deg + 360.0f : deg;
    }
    // Steps frames until the task is done or the limit is reached, and returns StepUntil's count,
    // which the splash test reads as the length of the fade. Running into the limit is no failure
    // by itself, so callers that care check the task afterwards.
    template <class T>
    int Finish(const Task<T>& task, int limit = 2000) {
        return StepUntil([&] { return task.IsCompleted(); }, limit);
    }

    Ref<DM::FightManager> fight;
    Ref<Avatar> avatar;
    std::shared_ptr<DM::CompanionData> data;
    Ref<NobleBattleCompanion> noble;
};

// Checks the ring formula alone, without a fight. The angle is the slot's share of the full circle
// plus the jitter, so slot 1 of 4 lies 90 degrees clockwise from straight down, which is to the
// left.
TEST_F(CompanionTest, TheRingPointRunsClockwiseFromStraightDownAtAQuarterOfTheHeight) {
    struct Case {
        int32_t k, count;
        float jitter;
        Vector2 point;
    };
    const Case cases[] = {
        {0, 4, 0.0f, Vector2(0, -200)},
        {1, 4, 0.0f, Vector2(-200, 0)},
        {2, 4, 0.0f, Vector2(0, 200)},
        {0, 1, 72.0f, Vector2(-200 * std::sin(72.0f * Engine::Mathf::Deg2Rad), -200 * std::cos(72.0f * Engine::Mathf::Deg2Rad))},
    };
    for (const Case& c : cases) {
        // The height is given as negative, yet slot 0 must still lie below the centre. The radius
        // is 800 / 4 = 200; a quarter of the width would give 250.
        const Vector2 p = NobleBattleCompanion::RingPoint(c.k, c.count, c.jitter, Vector2(1000, -800));
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.k << "/" << c.count;
        EXPECT_NEAR(p.y, c.point.y, 1e-3f) << c.k << "/" << c.count;
    }
}

// Runs the whole attack and sorts the landed areas back into their slots. It then repeats the run
// with the same seed to show that nothing but the random state decides the ring.
TEST_F(CompanionTest, ExecuteMarksTheCompanionUsedAtOnceAndDropsEverySlotOfTheRingOnce) {
    std::vector<bool> changes;
    // Collects each change the event reports, so the comparison below also fails if the change is
    // announced twice.
    noble->onUsedChanged += Engine::Action<bool>::Handler::Bind(this, [&](bool used) { changes.push_back(used); });
    // Seeded before Execute, since both the order of the slots and the jitter are to be
    // repeatable.
    Engine::Random::InitState(7);
    Task<> acting = noble->Execute();
    // Read before any frame is stepped: the companion must count as used from the moment it
    // starts, not when the last area has fallen.
    EXPECT_TRUE(noble->isUsed());
    EXPECT_EQ(changes, std::vector<bool>{true});
    Finish(acting);
    ASSERT_TRUE(acting.IsCompletedSuccessfully());

    ASSERT_EQ(AreaProbe::placed.size(), 5u);
    std::vector<int> slots;
    for (const Vector2& p : AreaProbe::placed) {
        EXPECT_NEAR(p.magnitude(), 200.0f, 1e-2f);
        const float angle = FromDown(p);
        // Rounds to the nearest slot, and the remainder folds a full turn back to slot 0. An angle
        // of 350 gives 4.86, rounded to 5, which becomes slot 0.
        const int slot = static_cast<int>(std::lround(angle / 72.0f)) % 5;
        float off = std::fabs(angle - 72.0f * static_cast<float>(slot));
        // Takes the shorter way round the circle. For 350 degrees in slot 0 the plain difference
        // is 350, and this makes it 10.
        if (off > 180.0f) off = 360.0f - off;
        // The jitter reaches a fifth of the 72 degrees between slots, that is 14.4. Being under
        // half the spacing, it cannot push an area into a neighbour's slot.
        EXPECT_LE(off, 14.4f + 1e-3f) << "slot " << slot;
        slots.push_back(slot);
    }
    // The slots come in shuffled order, so a sorted copy is compared: a missing or doubled slot
    // would show up in it.
    std::vector<int> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << "each slot once, in shuffled order";

    // The same seed gives the same ring.
    std::vector<Vector2> first = AreaProbe::placed;
    AreaProbe::placed.clear();
    Engine::Random::InitState(7);
    Task<> again = noble->Execute();
    Finish(again);
    // Compares the positions in order, so the shuffle must repeat as well as the jitter.
    EXPECT_EQ(AreaProbe::placed, first);
}

// One area has the whole circle as its slot, and a fifth of 360 is 72 degrees to either side of
// straight down.
TEST_F(CompanionTest, ASingleAreaLiesWithin72DegreesOfStraightDown) {
    noble->aoeCount = 1;
    // A single seed might land close to the middle by luck, so several are tried.
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        AreaProbe::placed.clear();
        Engine::Random::InitState(seed);
        Task<> acting = noble->Execute();
        Finish(acting);
        ASSERT_EQ(AreaProbe::placed.size(), 1u);
        const float angle = FromDown(AreaProbe::placed[0]);
        // FromDown returns nothing negative, so the side before straight down appears as 288 to
        // 360, where 288 is 360 - 72.
        EXPECT_TRUE(angle <= 72.0f || angle >= 288.0f) << angle << " with seed " << seed;
        EXPECT_NEAR(AreaProbe::placed[0].magnitude(), 200.0f, 1e-2f);
    }
}

// The noble's hit is 4. A vital core is held at 1 health at the least, while other targets lose
// what their block does not stop. The overlap handler is called directly, so neither the ring nor
// the colliders matter here.
TEST_F(CompanionTest, VitalCoresKeepOneHealthAndEveryoneElseTakesTheFullHit) {
    Testing::BeastTurnsBuilder b;
    fight->beast(b.beast);
    auto bone = b.Bone("Spine");
    auto vital = b.AddTile<DM::BeastCore>(bone, "Vital", 3);
    auto strong = b.AddTile<DM::BeastCore>(bone, "Strong", 6);
    auto spare = b.AddTile<DM::BeastCore>(bone, "Spare", 2);
    // Vital and Strong are entered as cores the beast lives by, but Spare is not, and that alone
    // decides whether it may fall.
    b.AddVital(vital);
    b.AddVital(strong);
    b.Setup();
    auto health = [](const Ref<DM::BeastCore>& core) { return core->entity()->health()->amount(); };
    // Checks the starting health, so that the results below can be read as differences.
    ASSERT_EQ(health(vital), 3);
    ASSERT_EQ(health(strong), 6);
    // A plain entity with no beast core, to show that the sparing rule does not reach it.
    Ref<GameObject> rock = GameObject::New<Entity>("Rock");
    Task<> filled = rock->GetComponent<Entity>()->health()->SetMax(10, DM::ResourceMaxBehaviour::SetToMax);
    Finish(filled);
    static_cast<void>(rock->GetComponent<Entity>()->block()->Gain(1));

    auto inside = std::make_shared<Engine::List<Ref<Entity>>>();
    for (const Ref<Entity>& e : {vital->entity(), strong->entity(), rock->GetComponent<Entity>()}) inside->Add(e);
    Task<> hit = noble->OnAoeOverlapEntities(inside);
    Finish(hit);
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    // 3 - 4 would be -1, so the hit is cut short and leaves 1. Strong is vital too, but 6 - 4 = 2
    // stays above the limit and it takes the full 4.
    EXPECT_EQ(health(vital), 1);
    EXPECT_EQ(health(strong), 2);
    EXPECT_EQ(rock->GetComponent<Entity>()->health()->amount(), 7) << "4 after a block of 1";

    // Last, as a core's fall sets off the beast's own reactions.
    auto spareOnly = std::make_shared<Engine::List<Ref<Entity>>>();
    spareOnly->Add(spare->entity());
    Task<> fell = noble->OnAoeOverlapEntities(spareOnly);
    Finish(fell);
    EXPECT_FALSE(spare->entity()->isAlive()) << "a core the beast does not live by can fall";
}

// Adds the HUD row to the noble's fixture: a view serving as the pool's prefab, the pool, a header
// and a tooltip. The tests call Init on the list and look at what the pool then holds as active.
class CompanionHudTest : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        tooltip = Tooltip();
        Ref<GameObject> icon = GameObject::New<Engine::RectTransform, Engine::Image, Kelmo::ToggleButton,
                                               DM::Battle::CompanionView>("Icon");
        Ref<DM::Battle::CompanionView> view = icon->GetComponent<DM::Battle::CompanionView>();
        view->icon = icon->GetComponent<Engine::Image>();
        view->toggleButton = icon->GetComponent<Kelmo::ToggleButton>();
        view->tooltipView = tooltip;
        Ref<GameObject> row = GameObject::New<Engine::RectTransform, Kelmo::PrefabPool, DM::CompanionsView>("Row");
        pool = row->GetComponent<Kelmo::PrefabPool>();
        // The view built above is just the pattern. The tests must look at the pool's active
        // entry, through Shown, and not at this one.
        pool->prefab = view;
        list = row->GetComponent<DM::CompanionsView>();
        list->companionPool = pool;
        list->header = GameObject::New<Engine::RectTransform>("Header");
        list->tooltipView = tooltip;
    }
    // Builds a working tooltip by hand, with its canvas and two text labels, each under a holder
    // of its own.
    static Ref<DM::GenericTooltipView> Tooltip() {
        Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::Canvas, DM::GenericTooltipView>("Tooltip");
        Ref<DM::GenericTooltipView> view = go->GetComponent<DM::GenericTooltipView>();
        view->canvas = go->GetComponent<Engine::Canvas>();
        // Goes through the addresses of the two fields, so the loop can assign each field as well
        // as read it.
        for (auto* text : {&view->titleText, &view->descriptionText}) {
            Ref<GameObject> holder = GameObject::New<Engine::RectTransform>("Holder");
            holder->transform()->SetParent(go->transform(), false);
            Ref<GameObject> label = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI, Kelmo::LocalizedText>("Text");
            label->transform()->SetParent(holder->transform(), false);
            *text = label->GetComponent<Kelmo::LocalizedText>();
            (*text)->text = label->GetComponent<Engine::TextMeshProUGUI>();
        }
        return view;
    }
    // Gives the first active view, or an empty reference when the pool shows none. One entry is
    // enough, as the avatar here has a single companion.
    Ref<DM::Battle::CompanionView> Shown() const {
        return pool->active.Count() ? pool->active[0]->GetComponent<DM::Battle::CompanionView>()
                                    : Ref<DM::Battle::CompanionView>();
    }

    Ref<DM::GenericTooltipView> tooltip;
    Ref<Kelmo::PrefabPool> pool;
    Ref<DM::CompanionsView> list;
};

// The same list is initialised twice, first for an avatar without companions and then for one with
// the noble. The second call must therefore turn the header back on and not merely leave it alone.
TEST_F(CompanionHudTest, TheHeaderShowsOnlyWithCompanions) {
    Ref<Avatar> lonely = JoinedAvatar("Lonely");
    list->Init(lonely);
    EXPECT_FALSE(list->header->activeSelf());
    EXPECT_EQ(pool->active.Count(), 0);
    EXPECT_FALSE(tooltip->isVisible());

    list->Init(avatar);
    EXPECT_TRUE(list->header->activeSelf());
    ASSERT_EQ(pool->active.Count(), 1);
}

TEST_F(CompanionHudTest, TheIconGreysOnlyOnTheNextUsedChangeAndItsTooltipNamesTheCompanion) {
    // Writes the field directly and so goes round the isUsed setter, which is what reports a
    // change.
    noble->used = true;  // already used: the icon does not read it
    list->Init(avatar);
    Ref<DM::Battle::CompanionView> view = Shown();
    ASSERT_TRUE(view);
    // The sprite arrives some frames after Init, so the test waits for it, up to 30 steps.
    StepUntil([&] { return static_cast<bool>(view->icon->sprite()); }, 30);
    ASSERT_TRUE(view->icon->sprite()) << "the icon was loaded";
    EXPECT_TRUE(view->toggleButton->interactable());
    EXPECT_FLOAT_EQ(view->icon->color().a, 1.0f);

    // The field is already true, so the setter has to report the change even when the value stays
    // the same.
    noble->isUsed(true);
    EXPECT_FALSE(view->toggleButton->interactable());
    EXPECT_FLOAT_EQ(view->icon->color().a, 0.5f);
    noble->isUsed(false);
    EXPECT_TRUE(view->toggleButton->interactable());
    EXPECT_FLOAT_EQ(view->icon->color().a, 1.0f);

    // The callbacks are called directly in place of real input. The text must come from the
    // companion's data: its displayName and its battle ability description.
    view->toggleButton->onSelected();
    EXPECT_TRUE(view->tooltipView->isVisible());
    EXPECT_EQ(view->tooltipView->titleText->text->text(), "The Noble");
    EXPECT_EQ(view->tooltipView->descriptionText->text->text(), "Rains blows");
    view->toggleButton->onDeselected();
    EXPECT_FALSE(view->tooltipView->isVisible());
}

// Fixture for the splash: a view with canvas group, animator, picture and text, all wired by hand.
// The noble's fixture supplies the fight whose interrupt event starts the splash.
class SplashTest : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::CanvasGroup, Engine::Animator,
                                             DM::CompanionSplashView>("Splash");
        splash = go->GetComponent<DM::CompanionSplashView>();
        splash->canvasGroup = go->GetComponent<Engine::CanvasGroup>();
        splash->animator = go->GetComponent<Engine::Animator>();
        controller = Engine::AnimatorController::New("Splash");
        // The trigger carries the name of the data asset, Noble, and not the displayName, The
        // Noble.
        controller->AddParameter("Noble", Engine::AnimatorControllerParameterType::Trigger);
        Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        auto idle = Engine::AnimationClip::New("Idle");
        idle->length(1.0f);
        // The single state loops, so the animator reaches no end of its own, and the finish signal
        // must come from the test.
        idle->isLooping(true);
        layer.AddState("Idle", idle);
        splash->animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        Ref<GameObject> picture = GameObject::New<Engine::RectTransform, Engine::Image>("Picture");
        picture->transform()->SetParent(go->transform(), false);
        splash->image = picture->GetComponent<Engine::Image>();
        Ref<GameObject> line = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI, Kelmo::LocalizedText>("Line");
        line->transform()->SetParent(go->transform(), false);
        splash->textEvent = line->GetComponent<Kelmo::LocalizedText>();
        splash->textEvent->text = line->GetComponent<Engine::TextMeshProUGUI>();
        noble->appearSound = "event:/companion/noble";
        Step();  // Start: subscribed and hidden
    }
    Ref<DM::CompanionSplashView> splash;
    std::shared_ptr<Engine::AnimatorController> controller;
};

// The task returned by the interrupt event stays open for the whole splash, so whoever awaits it
// is held until the fade is over. The test checks it before the signal, and again after the fade.
TEST_F(SplashTest, ThePlayWaitsForTheAnimationsEndThenFadesForExactlyOneSecond) {
    EXPECT_FALSE(splash->gameObject()->activeSelf());
    Task<> interrupt = fight->onCompanionInterrupt->Invoke(noble);
    StepUntil([&] { return static_cast<bool>(splash->image->sprite()); }, 30);
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    EXPECT_TRUE(splash->image->enabled());
    EXPECT_EQ(splash->textEvent->text->text(), "For the realm!");
    // Two seconds, twice the length of the idle clip: time passing does not end the splash.
    Step(120);
    EXPECT_FALSE(interrupt.IsCompleted()) << "no fade before the animation's end event";
    EXPECT_FLOAT_EQ(splash->canvasGroup->alpha(), 1.0f);

    // Stands in for the event at the end of the animation and reaches its handler by name.
    splash->SendMessage("Signal_AnimationFinished");
    const int frames = Finish(interrupt);
    ASSERT_TRUE(interrupt.IsCompletedSuccessfully());
    // Finish returns the number of frames it stepped, and 60 of them make one second. One frame
    // either way is allowed for where the fade begins and ends.
    EXPECT_NEAR(frames, 60, 1) << "one second of fade";
    EXPECT_FLOAT_EQ(splash->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(splash->gameObject()->activeSelf());
}

} // namespace
} // namespace CompanionTests
