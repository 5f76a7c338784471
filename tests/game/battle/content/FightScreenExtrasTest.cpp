// The fight screen's smaller pieces in the shipped battle scene, with the
// sword configuration: the turn panel, the beast element's tooltip, an aim
// highlight on a shot fired in the arena, and the essence label that keeps a
// hide of the HUD's layout when the screen binds.
#include <exception>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastElementTooltipShower.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/ProjectileHighlight.h"
#include "game/battle/fight/TurnUI.h"
#include "game/core/Resource.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/data/EssenceData.h"
#include "game/dialogue/BeastElementView.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/localization/LocalizedText.h"
#include "support/LogCapture.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

using Engine::String;
using Engine::Vector2;

class FightScreenExtrasTest : public ShippedBattleScene {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        // The shipped settings: the test shot flies on their collision layers.
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings());
        ASSERT_NO_FATAL_FAILURE(OpenBattle());
    }

    // Starts the sword configuration and waits for the player's first turn.
    void StartSword() {
        ASSERT_TRUE(Select("HexbackSword"));
        Begin();
        WaitForTurn(sword);
        ASSERT_TRUE(sword->isInTurn) << Dump(log);
        screen = DM::FightViewController::instance;
        ASSERT_TRUE(screen);
    }

    // Starts the sword fight, its essence label hidden first when asked, and
    // follows the label through the binding and the loss of the essence.
    void CheckEssenceLabel(bool hiddenByLayout) {
        Ref<GameObject> hud = GameObject::Find("BattleItemsHUD");
        ASSERT_TRUE(hud);
        Ref<DM::EssenceView> label = hud->GetComponentInChildren<DM::EssenceView>(true);
        ASSERT_TRUE(label);
        if (hiddenByLayout) label->gameObject()->SetActive(false);
        ASSERT_NO_FATAL_FAILURE(StartSword());
        Ref<DM::Avatar> avatar = fight->avatar();
        Ref<DM::Essence> essence = avatar->essence();
        ASSERT_TRUE(essence && essence->data) << "the sword configuration carries an essence";
        EXPECT_EQ(label->avatar, avatar);
        EXPECT_EQ(label->gameObject()->activeSelf(), !hiddenByLayout);
        Step(2);
        ASSERT_TRUE(label->labelStringEvent && label->labelStringEvent->text);
        const std::string shown = label->labelStringEvent->text->text().str();
        EXPECT_NE(shown.find(essence->data->displayName.str()), std::string::npos) << shown;

        avatar->SetEssence(nullptr);
        EXPECT_FALSE(label->gameObject()->activeSelf()) << "no essence, no label";
        EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
    }

    static void Finish(const Task<>& task, int limit = 2000) {
        StepUntil([&] { return task.IsCompleted(); }, limit);
        ASSERT_TRUE(task.IsCompleted());
        if (!task.IsFaulted()) return;
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }

    Testing::LogCapture log;
    Ref<DM::FightViewController> screen;
};

// The turn panel sits on the fight screen's canvas and stays up through the
// player's turn and the beast's.
TEST_F(FightScreenExtrasTest, TheTurnPanelStaysUpThroughBothSidesTurns) {
    StartSword();
    Ref<DM::TurnUI> turn = screen->GetComponentInChildren<DM::TurnUI>(true);
    ASSERT_TRUE(turn) << "no turn panel on the fight screen";
    EXPECT_TRUE(turn->transform()->IsChildOf(screen->canvasTransform.get()));
    EXPECT_TRUE(turn->gameObject()->activeInHierarchy());

    // Sturdy enough to live through the beast's turn.
    Engine::Discard(fight->avatar()->entity()->health()->SetMax(500, DM::ResourceMaxBehaviour::SetToMax));
    sword->OnClickEndTurn();
    bool beastTurnSeen = false;
    bool hiddenMeanwhile = false;
    StepUntil(
        [&] {
            beastTurnSeen = beastTurnSeen || !sword->isInTurn;
            hiddenMeanwhile = hiddenMeanwhile || !(turn && turn->gameObject()->activeInHierarchy());
            return beastTurnSeen && sword->isInTurn;
        },
        5000);
    ASSERT_TRUE(beastTurnSeen && sword->isInTurn) << Dump(log);
    EXPECT_FALSE(hiddenMeanwhile);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// Pointing at the beast's element opens the shared tooltip panel with the
// description of the fought beast's element; leaving closes it.
TEST_F(FightScreenExtrasTest, TheBeastElementExplainsItselfWhilePointedAt) {
    StartSword();
    ASSERT_TRUE(screen->beastView && screen->beastView->elementView);
    Ref<DM::BeastElementTooltipShower> shower =
        screen->beastView->elementView->GetComponent<DM::BeastElementTooltipShower>();
    ASSERT_TRUE(shower) << "no tooltip on the beast panel's element";
    Ref<DM::GenericTooltipView> panelView = shower->tooltipView;
    ASSERT_TRUE(panelView && panelView->canvas && panelView->descriptionText);
    EXPECT_FALSE(panelView->canvas->enabled()) << "the panel starts closed";

    Ref<DM::Battle::Beast> beast = fight->beast();
    ASSERT_TRUE(beast && beast->identity && beast->identity->element);
    const String description = beast->identity->element->description;
    ASSERT_FALSE(String::IsNullOrEmpty(description));

    Engine::PointerEventData pointer(static_cast<Engine::EventSystem*>(nullptr));
    shower->OnPointerEnter(pointer);
    EXPECT_TRUE(panelView->canvas->enabled());
    EXPECT_EQ(panelView->descriptionText->localizedString(), description);
    EXPECT_EQ(panelView->titleText->localizedString(), shower->defaultTitleString);

    shower->OnPointerExit(pointer);
    EXPECT_FALSE(panelView->canvas->enabled());
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// A highlight on a shot of the fight stays up while the shot is aimed, is
// down for the whole flight and comes back when the shot stops, each time it
// is fired.
TEST_F(FightScreenExtrasTest, AnAimHighlightHidesForEachFlightOfItsShot) {
    StartSword();
    Ref<DM::Avatar> avatar = fight->avatar();
    Ref<GameObject> go = GameObject::New<DM::Entity, DM::Projectile>("TestShot");
    go->transform()->position(avatar->transform()->position());
    Ref<DM::Projectile> shot = go->GetComponent<DM::Projectile>();
    Finish(shot->radius->SetAmount(10));

    // Wired before it wakes, as content would have it.
    Ref<GameObject> marker = GameObject::New("AimHighlight");
    marker->SetActive(false);
    marker->transform()->SetParent(go->transform(), false);
    Ref<DM::ProjectileHighlight> highlight = marker->AddComponent<DM::ProjectileHighlight>();
    highlight->projectile = shot;
    marker->SetActive(true);

    std::vector<bool> shownInFlight;
    const auto observer = DM::Projectile::MoveEvent::SyncHandler::Bind(
        &shownInFlight, [&](std::shared_ptr<DM::MovePath>) { shownInFlight.push_back(marker->activeSelf()); });
    shot->onMove->Add(observer);

    Ref<DM::PlayerAbility> ability = sword->playerAbilities()[0];
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        shownInFlight.clear();
        shot->stepsRemaining = 3;
        shot->endPause = 0.0f;
        Finish(shot->Aim(Vector2(0.0f, 1.0f), ability));
        EXPECT_TRUE(shot->isAiming());
        EXPECT_TRUE(marker->activeSelf()) << "hidden while aiming";
        Finish(shot->Shoot(shot->entity, 0.0f));
        ASSERT_FALSE(shownInFlight.empty()) << "the shot never moved";
        for (bool shown : shownInFlight) EXPECT_FALSE(shown) << "shown during the flight";
        EXPECT_TRUE(marker->activeSelf()) << "not back after the flight";
    }

    // Once destroyed, the highlight leaves nothing subscribed behind.
    shot->onMove->Remove(observer);
    Engine::Object::Destroy(marker);
    Step(1);
    shot->stepsRemaining = 1;
    Finish(shot->Aim(Vector2(0.0f, 1.0f), ability));
    Finish(shot->Shoot(shot->entity, 0.0f));
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// The essence label: an essence on the avatar shows it when the screen binds,
// but a label the HUD's layout hid before (a tutorial does) stays hidden and
// still names the essence; losing the essence hides it either way.
TEST_F(FightScreenExtrasTest, BindingShowsTheEssenceLabel) { CheckEssenceLabel(false); }

TEST_F(FightScreenExtrasTest, BindingKeepsALayoutHideOfTheEssenceLabel) { CheckEssenceLabel(true); }

} // namespace
} // namespace FightFlowTests
