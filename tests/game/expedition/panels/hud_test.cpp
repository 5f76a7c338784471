// The tracking HUD: the beast traits panel and its trait lines, the
// corruption pool lines, the clue popup, the tile info, the essence and
// consumable views and the map's shadow layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "game/data/BeastElement.h"
#include "game/data/QuestData.h"
#include "game/dialogue/GenericTooltipView.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/TrackingBeastTraitView.h"
#include "game/expedition/TrackingBeastTraitsView.h"
#include "game/expedition/TrackingCluePopupView.h"
#include "game/expedition/TrackingCorruptionPoolView.h"
#include "game/expedition/TrackingCorruptionPoolsViewController.h"
#include "game/expedition/TrackingMapShadow.h"
#include "game/expedition/TrackingTileInfoView.h"
#include "game/state/BeastStats.h"
#include "PanelsFixture.h"

namespace PanelTests {
namespace {

using DM::BeastBuff;
using DM::BeastBuffType;

// ---------------------------------------------------------------- beast traits

class BeastTraitsTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        auto root = Rect<Kelmo::ToggleButtonGroup>("Traits");
        // Kept inactive until the labels, views and strings below are set, so the panel wakes with
        // its references in place.
        root->SetActive(false);
        panel = root->AddComponent<DM::TrackingBeastTraitsView>();
        panel->toggleButtonGroup = root->GetComponent<Kelmo::ToggleButtonGroup>();
        panel->nameLabel = Label("Name", root);
        // Each line has one text for before the reveal and one for after it, where {0} takes the
        // trait: "Resists {0}" with Scar gives "Resists Scar".
        panel->elementView = Line("Element", root, "Element: ?", "Element: {0}");
        panel->strengthView = Line("Strength", root, "Resists ?", "Resists {0}");
        panel->weaknessView = Line("Weakness", root, "Weak to ?", "Weak to {0}");
        panel->lvlView = SceneCounter("Level", root);
        panel->atkView = SceneCounter("Attack", root);
        panel->grwView = SceneCounter("Defense", root);
        // The Aggro counter sits in ramView and the Defense counter in grwView, so go by the
        // object names here when matching counters to statistics.
        panel->ramView = SceneCounter("Aggro", root);
        panel->angerString = "Anger";
        panel->scarString = "Scar";
        panel->slowString = "Slow";
        panel->stunString = "Stun";
        panel->weakenString = "Weaken";
        root->SetActive(true);

        element = Engine::ScriptableObject::CreateInstance<DM::BeastElement>();
        element->displayName = "Fire";
        // The four numbers come back in the same order from Counters(): "3", "7", "2", "5".
        stats = std::make_shared<DM::BeastStats>(3, 7, 2, 5);
        stats->strengthModifier(Modifier(DM::BeastModifier::Type::Strength, DM::BeastConditionType::Scar));
        stats->weaknessModifier(Modifier(DM::BeastModifier::Type::Weakness, DM::BeastConditionType::Stun));
    }

    static Ref<DM::TrackingBeastTraitView> Line(const char* name, const Ref<GameObject>& parent, const char* unknown,
                                                const char* revealed) {
        auto go = Rect<DM::TrackingBeastTraitView, Engine::Image>(name, parent);
        auto line = go->GetComponent<DM::TrackingBeastTraitView>();
        line->label = Label("Label", go);
        // The background is the image on the line object itself. It stays disabled until the line
        // is revealed.
        line->revealedBg = go->GetComponent<Engine::Image>();
        line->unknownString = unknown;
        line->revealedString = revealed;
        return line;
    }
    static std::shared_ptr<DM::BeastModifier> Modifier(DM::BeastModifier::Type type, DM::BeastConditionType condition) {
        auto modifier = std::make_shared<DM::BeastModifier>();
        modifier->type = type;
        modifier->condition = condition;
        return modifier;
    }
    // The order is element, strength, weakness, and the expected vectors in the tests depend on
    // it.
    std::vector<std::string> Lines() const {
        return {Shown(panel->elementView->label).str(), Shown(panel->strengthView->label).str(),
                Shown(panel->weaknessView->label).str()};
    }
    std::vector<std::string> Counters() const {
        return {CounterText(panel->lvlView.As<DM::ResourceLabelView>()).str(),
                CounterText(panel->atkView.As<DM::ResourceLabelView>()).str(),
                CounterText(panel->grwView.As<DM::ResourceLabelView>()).str(),
                CounterText(panel->ramView.As<DM::ResourceLabelView>()).str()};
    }

    Ref<DM::TrackingBeastTraitsView> panel;
    std::shared_ptr<DM::BeastElement> element;
    std::shared_ptr<DM::BeastStats> stats;
};

TEST_F(BeastTraitsTest, BeforeReconEveryLineCarriesItsTraitButShowsTheUnknownText) {
    panel->SetBeastStats("Emberdrake", stats, Ref<DM::BeastElement>(element));
    EXPECT_EQ(Shown(panel->nameLabel), "Emberdrake");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Element: ?", "Resists ?", "Weak to ?"}));
    EXPECT_EQ(Counters(), (std::vector<std::string>{"?", "?", "?", "?"}));
    // The trait is stored on the line at once, and only the label hides it. A reveal therefore
    // needs no further data from the beast.
    EXPECT_EQ(panel->elementView->data, "Fire");
    EXPECT_EQ(panel->strengthView->data, "Scar");
    EXPECT_EQ(panel->weaknessView->data, "Stun");
    EXPECT_FALSE(panel->elementView->revealedBg->enabled());
    EXPECT_EQ(panel->stats(), stats);

    // This local type hides the fixture's Step() for the rest of the test body.
    struct Step {
        const char* what;
        std::function<void()> reveal;
        std::vector<std::string> lines;
    };
    // The steps build on each other, so the expected lines accumulate. RevealModifier takes 1 for
    // the strength and 2 for the weakness; 3 matches neither and changes nothing.
    const Step steps[] = {
        {"an unknown modifier kind", [&] { panel->RevealModifier(3); }, {"Element: ?", "Resists ?", "Weak to ?"}},
        {"the weakness", [&] { panel->RevealModifier(2); }, {"Element: ?", "Resists ?", "Weak to Stun"}},
        {"the element", [&] { panel->RevealElement(); }, {"Element: Fire", "Resists ?", "Weak to Stun"}},
        {"the strength", [&] { panel->RevealModifier(1); }, {"Element: Fire", "Resists Scar", "Weak to Stun"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.reveal();
        EXPECT_EQ(Lines(), s.lines);
        EXPECT_EQ(Counters(), (std::vector<std::string>{"?", "?", "?", "?"})) << "lines never reveal statistics";
    }
    EXPECT_TRUE(panel->elementView->revealedBg->enabled());

    panel->RevealStats();
    EXPECT_EQ(Counters(), (std::vector<std::string>{"3", "7", "2", "5"}));
    // The aggro starts at 5, so a gain of 2 must turn the last counter into 7 without another call
    // to the panel.
    Engine::Discard(stats->aggro()->Gain(2));
    EXPECT_EQ(Counters()[3], "7") << "the views follow the live statistics";
}

TEST_F(BeastTraitsTest, RevealAllAndTheConditionKeys) {
    panel->SetBeastStats("Emberdrake", stats, Ref<DM::BeastElement>(element));
    panel->RevealAll();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Element: Fire", "Resists Scar", "Weak to Stun"}));
    EXPECT_EQ(Counters(), (std::vector<std::string>{"3", "7", "2", "5"}));

    // The numbers pin the values of the condition type as well as the strings, so reordering that
    // enum would fail here.
    const std::pair<int32_t, const char*> keys[] = {{0, "Anger"}, {1, "Scar"}, {2, "Slow"}, {3, "Stun"},
                                                    {4, "Weaken"}};
    for (const auto& [value, key] : keys)
        EXPECT_EQ(panel->GetConditionString(static_cast<DM::BeastConditionType>(value)), key) << value;
    // A value outside the known conditions gives a null string and does not throw.
    EXPECT_TRUE(panel->GetConditionString(static_cast<DM::BeastConditionType>(99)).IsNull());

    // A beast without modifiers gives those lines no trait; a new beast starts hidden again.
    auto plain = std::make_shared<DM::BeastStats>(1, 1, 1, 1);
    // RevealAll opened these two lines, and they are closed by hand here. The counters get no such
    // help: SetBeastStats alone must bring back their "?".
    panel->elementView->SetRevealed(false);
    panel->strengthView->SetRevealed(false);
    panel->SetBeastStats("Whelp", plain, Ref<DM::BeastElement>(element));
    EXPECT_TRUE(panel->strengthView->data.IsNull());
    panel->RevealModifier(1);
    // With no modifier the data is null and fills {0} with nothing, so the revealed text ends
    // after "Resists ".
    EXPECT_EQ(Shown(panel->strengthView->label), "Resists ");
    EXPECT_EQ(Counters(), (std::vector<std::string>{"?", "?", "?", "?"}));
}

TEST_F(BeastTraitsTest, SidewaysNavigationLeavesThePanelWhileItIsEnabled) {
    int away = 0;
    // The delegate is kept in a variable so that the same one can be removed at the end. It
    // captures a local counter, which must not be reachable from the panel once the test returns.
    auto onAway = Engine::Delegate<void()>::Bind(&away, [&away] { ++away; });
    panel->onNavigateAway += onAway;
    panel->toggleButtonGroup->onNavigateLeft.Invoke();
    panel->toggleButtonGroup->onNavigateRight.Invoke();
    panel->toggleButtonGroup->onNavigateDown.Invoke();
    // Left and right count once each, and down does not count, since it moves within the list.
    EXPECT_EQ(away, 2);
    panel->enabled(false);
    panel->toggleButtonGroup->onNavigateLeft.Invoke();
    // Disabling the panel cuts it off from the group's events, so the count stays at 2.
    EXPECT_EQ(away, 2);
    panel->onNavigateAway -= onAway;
}

// ---------------------------------------------------------------- corruption pools

class PoolLinesTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        // The region has to exist before a test calls Buff, which adds to its statistics.
        MakeRegion(1);
        buffSpeed = NewSprite("BuffSpeed");
        buffAggro = NewSprite("BuffAggro");
        // The icons of discovered buffs come from the scene controller, while a line itself
        // carries only the icon for an unknown one.
        controller->beastBuffSpeed = Ref<Engine::Sprite>(buffSpeed);
        controller->beastBuffAggro = Ref<Engine::Sprite>(buffAggro);
        unknown = NewSprite("Unknown");
        bgDefault = NewSprite("BgDefault");
        bgAbsorbed = NewSprite("BgAbsorbed");

        tooltip = Rect<DM::GenericTooltipView, Engine::Canvas>("Tooltip")->GetComponent<DM::GenericTooltipView>();
        tooltip->canvas = tooltip->GetComponent<Engine::Canvas>();
        tooltip->titleText = Label("Title", Rect("TitleFrame", tooltip->gameObject()));
        tooltip->descriptionText = Label("Description", Rect("DescriptionFrame", tooltip->gameObject()));

        auto list = Rect("Pools");
        list->SetActive(false);
        pools = list->AddComponent<DM::TrackingCorruptionPoolsViewController>();
        pools->pool = list->AddComponent<Kelmo::PrefabPool>();
        pools->pool->prefabInScene = false;
        // The tooltip and the sprites must be made before this call, because the prefab copies
        // references to them.
        pools->pool->prefab = LinePrefab();
        list->SetActive(true);
    }

    Ref<DM::TrackingCorruptionPoolView> LinePrefab() {
        auto line = AssetRect<Kelmo::ToggleButton>("PoolLine", nullptr);
        auto view = line->AddComponent<DM::TrackingCorruptionPoolView>();
        auto label = AssetRect<Engine::TextMeshProUGUI>("Label", line);
        view->label = label->AddComponent<Kelmo::LocalizedText>();
        view->label->text = label->GetComponent<Engine::TMP_Text>();
        // The absorbed marker is a plain text component. It is shown and hidden through the alpha
        // of its colour, not by switching the object.
        view->absorbedLabel = AssetRect<Engine::TextMeshProUGUI>("Absorbed", line)->GetComponent<Engine::TMP_Text>();
        view->iconBg = AssetRect<Engine::Image>("IconBg", line)->GetComponent<Engine::Image>();
        view->icon = AssetRect<Engine::Image>("Icon", line)->GetComponent<Engine::Image>();
        // Every line copied from this prefab points at the same scene tooltip, so the lines take
        // turns in using it.
        view->tooltipView = tooltip;
        view->toggleButton = line->GetComponent<Kelmo::ToggleButton>();
        view->undiscoveredBuffString = "Unknown buff";
        view->undiscoveredBuffDescriptionString = "Visit the pool to learn it";
        // Only Speed and Aggro have strings. The data error test relies on Level having no entry.
        view->buffStringData = {Strings(BeastBuffType::Speed, "Swift"), Strings(BeastBuffType::Aggro, "Furious")};
        view->iconBgSpriteDefault = Ref<Engine::Sprite>(bgDefault);
        view->iconBgSpriteAbsorbed = Ref<Engine::Sprite>(bgAbsorbed);
        view->iconSpriteUnknown = Ref<Engine::Sprite>(unknown);
        view->textColorNormal = Engine::Color::white();
        view->textColorAbsorbed = Engine::Color::red();
        return view;
    }
    static DM::BuffStringData Strings(BeastBuffType type, const char* name) {
        DM::BuffStringData data;
        data.buffType = type;
        data.displayName = name;
        data.description = std::string(name) + " description";
        return data;
    }
    // Adds to the region's list only. Call it before SetRegion, which builds one line for each
    // buff in the order they were added.
    std::shared_ptr<BeastBuff> Buff(BeastBuffType type) {
        auto buff = std::make_shared<BeastBuff>();
        buff->type = type;
        stats()->beastBuffs().push_back(buff);
        return buff;
    }
    std::vector<Ref<DM::TrackingCorruptionPoolView>> Lines() const {
        std::vector<Ref<DM::TrackingCorruptionPoolView>> out;
        // The result is held in a local so that it outlives the loop over items(); looping over a
        // temporary's items could leave the loop with a dead container.
        const auto all = pools->pool->GetAll<DM::TrackingCorruptionPoolView>();
        for (const auto& line : all.items()) out.push_back(line);
        return out;
    }

    std::shared_ptr<Engine::Sprite> buffSpeed, buffAggro, unknown, bgDefault, bgAbsorbed;
    Ref<DM::GenericTooltipView> tooltip;
    Ref<DM::TrackingCorruptionPoolsViewController> pools;
};

// The two flags are independent. Discovery decides the name, the icon and the tooltip, while
// absorption decides the background, the colour and the marker, so the table runs through all four
// pairs.
TEST_F(PoolLinesTest, EachBuffStateShowsItsNameIconBackgroundAndMarker) {
    auto speed = Buff(BeastBuffType::Speed);
    pools->SetRegion(region);
    ASSERT_EQ(Lines().size(), 1u);
    auto line = Lines()[0];

    struct Case {
        bool absorbed, discovered;
        const char* label;
        Engine::Sprite* icon;
        Engine::Sprite* background;
        Engine::Color color;
        float markerAlpha;
        const char* tooltipTitle;
    };
    const Case cases[] = {
        {false, false, "Unknown buff", unknown.get(), bgDefault.get(), Engine::Color::white(), 0.0f, "Unknown buff"},
        {true, false, "Unknown buff", unknown.get(), bgAbsorbed.get(), Engine::Color::red(), 1.0f, "Unknown buff"},
        {false, true, "Swift", buffSpeed.get(), bgDefault.get(), Engine::Color::white(), 0.0f, "Swift"},
        {true, true, "Swift", buffSpeed.get(), bgAbsorbed.get(), Engine::Color::red(), 1.0f, "Swift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("absorbed ") + (c.absorbed ? "yes" : "no") + ", discovered " + (c.discovered ? "yes" : "no"));
        speed->isAbsorbed = c.absorbed;
        speed->isDiscovered = c.discovered;
        // Setting the flags does not redraw the line; the announcement does. The same line is
        // refreshed for each case, so each one must also undo what the previous case showed.
        stats()->onBeastBuffChanged.Invoke(speed);
        EXPECT_EQ(Shown(line->label), c.label);
        EXPECT_EQ(line->icon->sprite().get(), c.icon);
        EXPECT_EQ(line->iconBg->sprite().get(), c.background);
        EXPECT_EQ(line->label->text->color(), c.color);
        // Alpha is compared apart from the colour because it alone hides the marker. The colour
        // built from three parts has full alpha, as white and red do, so the comparison covers
        // only red, green and blue.
        const Engine::Color marker = line->absorbedLabel->color();
        EXPECT_EQ(Engine::Color(marker.r, marker.g, marker.b), c.color);
        EXPECT_EQ(marker.a, c.markerAlpha);

        // The handlers are called directly, so no event system is needed. The cast gives the null
        // pointer the type that the constructor expects.
        Engine::PointerEventData pointer(static_cast<Engine::EventSystem*>(nullptr));
        line->OnPointerEnter(pointer);
        EXPECT_TRUE(tooltip->isVisible());
        EXPECT_EQ(Shown(tooltip->titleText), c.tooltipTitle);
        line->OnPointerExit(pointer);
        EXPECT_FALSE(tooltip->isVisible());
    }
}

TEST_F(PoolLinesTest, ALineReactsOnlyToItsOwnBuff) {
    auto speed = Buff(BeastBuffType::Speed);
    auto aggro = Buff(BeastBuffType::Aggro);
    pools->SetRegion(region);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The pool returns the lines in the order of the region's buff list, and the indexes below
    // depend on that.
    EXPECT_EQ(lines[0]->buff(), speed);
    EXPECT_EQ(lines[1]->buff(), aggro);

    // Both flags change, but only the aggro buff is announced.
    speed->isDiscovered = true;
    aggro->isDiscovered = true;
    stats()->onBeastBuffChanged.Invoke(aggro);
    EXPECT_EQ(Shown(lines[0]->label), "Unknown buff");
    EXPECT_EQ(Shown(lines[1]->label), "Furious");
    EXPECT_EQ(lines[1]->icon->sprite().get(), buffAggro.get());

    // Selecting through the button explains the line's buff.
    lines[1]->toggleButton->onSelected.Invoke();
    EXPECT_EQ(Shown(tooltip->descriptionText), "Furious description");
    lines[1]->toggleButton->onDeselected.Invoke();
    EXPECT_FALSE(tooltip->isVisible());

    // A second SetRegion rebuilds the list instead of adding to it, and the
    // lines follow the new region only.
    auto other = std::make_shared<DM::Region>(1);
    auto strength = std::make_shared<BeastBuff>();
    // Whatever the variable is called, this buff is of type Speed, so its line must read "Swift"
    // once it is discovered.
    strength->type = BeastBuffType::Speed;
    other->stats()->beastBuffs().push_back(strength);
    pools->SetRegion(other);
    ASSERT_EQ(Lines().size(), 1u);
    // Fetched again after SetRegion, because the line that now shows this buff need not be the one
    // held in `lines`.
    auto reused = Lines()[0];
    strength->isDiscovered = true;
    other->stats()->onBeastBuffChanged.Invoke(strength);
    EXPECT_EQ(Shown(reused->label), "Swift");
    speed->isDiscovered = false;
    // stats() still belongs to the fixture's first region, which the list no longer shows.
    stats()->onBeastBuffChanged.Invoke(speed);
    EXPECT_EQ(Shown(reused->label), "Swift") << "the old region is no longer followed";
}

TEST_F(PoolLinesTest, ARevealedBuffWithoutStringsIsADataError) {
    auto level = Buff(BeastBuffType::Level);
    level->isDiscovered = true;
    // The strings are looked up while the lines are built, so the error comes out of SetRegion
    // itself. An undiscovered buff takes the unknown texts instead.
    EXPECT_THROW(pools->SetRegion(region), Engine::KeyNotFoundException);
}

// ---------------------------------------------------------------- clue popup, tile info

class PopupsTest : public PanelScene {
protected:
    Ref<DM::TrackingCluePopupView> CluePopup() {
        auto go = Rect<Engine::CanvasGroup>("CluePopup");
        go->SetActive(false);
        auto popup = go->AddComponent<DM::TrackingCluePopupView>();
        popup->canvasGroup = go->GetComponent<Engine::CanvasGroup>();
        popup->sprite = Rect<Engine::Image>("Sprite", go)->GetComponent<Engine::Image>();
        popup->nameLabel = Label("Name", go);
        // The quest's clue name goes into {0}, so the base string has to be set before the popup
        // is shown.
        popup->nameLabel->baseString = "Clue found: {0}";
        popup->descriptionLabel = Label("Description", go);
        go->SetActive(true);
        return popup;
    }
    std::shared_ptr<DM::QuestData> Quest() {
        auto quest = Engine::ScriptableObject::CreateInstance<DM::QuestData>();
        quest->clues->clueCount = 2;
        clueIcons = {NewSprite("Clue0"), NewSprite("Clue1")};
        quest->clues->icons = {Ref<Engine::Sprite>(clueIcons[0]), Ref<Engine::Sprite>(clueIcons[1])};
        quest->clues->clueName = "Scorched Scale";
        quest->clues->description = "Look for burnt trees";
        return quest;
    }
    // Holds the clue sprites so that the tests can compare them by index with what the popup
    // shows.
    std::vector<std::shared_ptr<Engine::Sprite>> clueIcons;
};

TEST_F(PopupsTest, TheCluePopupStaysVisibleThroughFadeHoldAndFade) {
    auto popup = CluePopup();
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.0f);
    auto quest = Quest();
    expedition->quest = Ref<DM::QuestData>(quest);
    // The count serves directly as an index into the icons: with 1 the popup shows icons[1], the
    // second of the two.
    expedition->cluesFound = 1;

    // The texts and the sprite are in place as soon as the call returns, before any frame has
    // passed; only the fades and the hold take time.
    Engine::Task<> showing = popup->Show(expedition);
    EXPECT_EQ(popup->sprite->sprite().get(), clueIcons[1].get());
    EXPECT_EQ(Shown(popup->nameLabel), "Clue found: Scorched Scale");
    EXPECT_EQ(Shown(popup->descriptionLabel), "Look for burnt trees");
    EXPECT_TRUE(popup->isVisible());

    // 0.1 s in, 2 s held, 0.1 s out, at 60 frames a second.
    struct Probe {
        int frame;
        bool visible;
        float alphaAtLeast;
    };
    // At 60 frames a second, the fade in ends near frame 6, the hold near 126 and the fade out
    // near 132. Frames 3 and 128 fall inside a fade, so only visibility is really tested there,
    // and 140 leaves some slack after the end.
    const Probe probes[] = {{3, true, 0.0f}, {6, true, 1.0f}, {100, true, 1.0f}, {128, true, 0.0f}, {140, false, 0.0f}};
    int frame = 0;
    for (const Probe& p : probes) {
        // The frames in the table count from the start, so only the difference is stepped: 3, 3,
        // 94, 28 and 12.
        Step(p.frame - frame);
        frame = p.frame;
        SCOPED_TRACE(p.frame);
        EXPECT_EQ(popup->isVisible(), p.visible);
        EXPECT_GE(popup->canvasGroup->alpha(), p.alphaAtLeast);
    }
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.0f);
}

TEST_F(PopupsTest, ASecondCluePopupKeepsThePopupVisibleUntilItEnds) {
    auto popup = CluePopup();
    auto quest = Quest();
    expedition->quest = Ref<DM::QuestData>(quest);
    Engine::Task<> first = popup->Show(expedition);
    // One second in, the first popup is still in its hold, so the two overlap. The first should
    // end near frame 132 and the second near 192, which leaves about a second in which only the
    // second one runs.
    Step(60);
    Engine::Task<> second = popup->Show(expedition);
    StepUntil([&] { return first.IsCompleted(); }, 200);
    EXPECT_TRUE(popup->isVisible()) << "the second one still runs";
    StepUntil([&] { return second.IsCompleted(); }, 200);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupsTest, ACluePopupNeedsAQuest) {
    auto popup = CluePopup();
    Engine::Task<> showing = popup->Show(expedition);
    // Show itself returns normally and the error waits in the task until its result is asked for.
    // The popup must not stay marked as visible after such a failure.
    EXPECT_THROW(showing.Result(), Engine::InvalidOperationException);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupsTest, TheTileInfoShowsTheObjectAndFades) {
    auto go = Rect<Engine::CanvasGroup>("TileInfo");
    auto info = go->AddComponent<DM::TrackingTileInfoView>();
    info->canvasGroup = go->GetComponent<Engine::CanvasGroup>();
    info->canvasGroup->alpha(0.0f);
    info->sprite = Rect<Engine::Image>("Sprite", go)->GetComponent<Engine::Image>();
    info->nameLabel = Label("Name", go);
    info->descriptionLabel = Label("Description", go);

    auto objectGo = GameObject::New("Tower");
    auto obj = objectGo->AddComponent<DM::RegionObject>();
    obj->displayName = "Watchtower";
    obj->description = "Climb it to see far";
    auto look = NewSprite("TowerLook");
    // The panel takes its picture from the object's visible sprite renderer, so the test needs no
    // icon address and no frame for loading.
    obj->visibleSprite = Rect<Engine::SpriteRenderer>("Visible", objectGo)->GetComponent<Engine::SpriteRenderer>();
    obj->visibleSprite->sprite(Ref<Engine::Sprite>(look));

    info->Show(obj);
    EXPECT_EQ(info->sprite->sprite().get(), look.get());
    EXPECT_EQ(Shown(info->nameLabel), "Watchtower");
    EXPECT_EQ(Shown(info->descriptionLabel), "Climb it to see far");
    // Seven frames, about 0.117 s at 60 frames a second, are enough for a whole fade. Three
    // frames, used further down, leave one under way.
    Step(7);
    EXPECT_EQ(info->canvasGroup->alpha(), 1.0f);
    info->Hide();
    Step(3);
    info->Show(obj);  // back before the fade out ends: the newest fade wins
    Step(7);
    EXPECT_EQ(info->canvasGroup->alpha(), 1.0f);
    info->Hide();
    Step(7);
    EXPECT_EQ(info->canvasGroup->alpha(), 0.0f);
}

// ---------------------------------------------------------------- item views

TEST_F(PopupsTest, TheEssenceViewShowsTheIconOnceLoadedAndTheUpgradedOverlay) {
    auto holder = Rect("Holder");
    auto view = EssenceView("Essence", holder);
    auto plain = Essence("Ember", 3);
    auto upgraded = Essence("Frost", 5, true);

    // An empty reference is valid input and switches both images off.
    view->SetEssence({});
    EXPECT_FALSE(view->icon->enabled());
    EXPECT_FALSE(view->upgradedOverlay->enabled());

    view->SetEssence(upgraded);
    // The overlay depends only on the essence's flag and changes at once, while the icon waits for
    // its sprite to load.
    EXPECT_TRUE(view->upgradedOverlay->enabled());
    Step();
    EXPECT_TRUE(view->icon->enabled());
    EXPECT_EQ(view->icon->sprite()->name(), "Frost");

    // A load overtaken by another essence is dropped.
    view->SetEssence(plain);
    EXPECT_FALSE(view->upgradedOverlay->enabled());
    // Follows the Ember request with no frame in between, so that load is still open. Two frames
    // then give it the chance to arrive late.
    view->SetEssence({});
    Step(2);
    EXPECT_FALSE(view->icon->enabled());
    // Clearing the view disables the image but leaves its last sprite in place, which is how the
    // test can tell that nothing replaced it.
    EXPECT_EQ(view->icon->sprite()->name(), "Frost") << "the late Ember icon did not land";
}

TEST_F(PopupsTest, TheConsumableCounterIsMadeOnFirstUseAndKept) {
    auto holder = Rect("Holder");
    auto view = ConsumableView("Consumable", holder);
    auto salve = Consumable("Salve", 2, 3);
    EXPECT_EQ(view->count, nullptr);

    view->SetConsumable({});
    // Even an empty consumable creates the counter, but its label object stays inactive until
    // there is something to count.
    ASSERT_NE(view->count, nullptr) << "made even for none";
    auto counter = view->count;
    EXPECT_FALSE(view->icon->enabled());
    EXPECT_FALSE(view->countView->gameObject()->activeSelf());

    view->SetConsumable(salve);
    Step();
    // The label is bound to this counter, so a new item has to change its amount and not replace
    // the object.
    EXPECT_EQ(view->count, counter);
    EXPECT_EQ(view->countView->resource(), counter);
    EXPECT_TRUE(view->countView->gameObject()->activeSelf());
    EXPECT_EQ(CounterText(view->countView.As<DM::ResourceLabelView>()), "3");
    EXPECT_TRUE(view->icon->enabled());
    EXPECT_EQ(view->icon->sprite()->name(), "Salve");
}

// ---------------------------------------------------------------- map shadow

TEST_F(PopupsTest, TheShadowQuadCoversTheMainCamerasView) {
    // Both expected sizes follow from this: the aspect is 1920 / 1080, about 1.778, and the
    // texture takes the same pixel size.
    Engine::Screen::SetResolution(1920, 1080, false);
    auto main = GameObject::New<Engine::Camera>("Main")->GetComponent<Engine::Camera>();
    main->orthographic(true);
    main->orthographicSize(5.0f);
    auto shadowCam = GameObject::New<Engine::Camera>("ShadowCamera")->GetComponent<Engine::Camera>();
    auto quad = GameObject::New<Engine::MeshRenderer>("Shadow");
    // Inactive until both cameras, the renderer and its material are set, so the shadow wakes with
    // its references in place.
    quad->SetActive(false);
    auto shadow = quad->AddComponent<DM::TrackingMapShadow>();
    shadow->mainCamera = main;
    shadow->shadowCamera = shadowCam;
    shadow->meshRenderer = quad->GetComponent<Engine::MeshRenderer>();
    auto material = std::make_shared<Engine::Material>();
    shadow->meshRenderer->sharedMaterial(Ref<Engine::Material>(material));
    quad->SetActive(true);
    Step();

    // An orthographic size is half the height of the view, so 5 gives a quad 10 units high and 10
    // x 1.778, about 17.78, wide.
    const Engine::Vector3 scale = quad->transform()->localScale();
    EXPECT_NEAR(scale.x, 17.78f, 0.01f);
    EXPECT_EQ(scale.y, 10.0f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_EQ(shadowCam->orthographicSize(), 5.0f);
    auto texture = shadow->renderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1920);
    EXPECT_EQ(texture->height(), 1080);
    EXPECT_EQ(texture->depth(), 32);
    // The shadow camera draws into the same texture that the quad's material reads, which joins
    // the two halves of the effect.
    EXPECT_EQ(shadowCam->targetTexture().get(), texture.get());
    EXPECT_EQ(shadow->meshRenderer->material()->GetTexture(DM::TrackingMapShadow::ShadowTextureProperty).get(),
              texture.get());

    // Destruction takes effect with the frame, hence the Step before the camera is checked.
    Engine::Object::Destroy(Ref<Engine::Object>(quad));
    Step();
    EXPECT_FALSE(shadowCam->targetTexture()) << "the texture goes with the shadow";
}

} // namespace
} // namespace PanelTests
