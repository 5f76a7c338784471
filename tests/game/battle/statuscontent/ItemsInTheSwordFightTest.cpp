// The battle items in the shipped battle scene: the sword test fight carries
// its essence (and, set up here, an armour set with two charms) and shows them
// in the HUD; the shipped debug menu adds every shipped status and essence;
// the shipped essences act on the shipped beast (the upgraded ones through
// their area); the shipped status fields apply once to an avatar standing in
// them; and the concentration status frees the abilities' charge costs while
// it lasts.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Image.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/AcidEssenceModifier.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/ArmorOrSnailView.h"
#include "game/battle/avatar/ArmorSet.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/ConcentrationStatus.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/ScorchedEssenceEffect.h"
#include "game/battle/avatar/SnailCharm.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/StatusEffectView.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/avatar/StatusFieldListView.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/avatar/ToxinStatus.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/fight/BattleDebugTools.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/TestSetup.h"
#include "game/core/DebugToolChoicePopup.h"
#include "game/core/DebugToolValuePopup.h"
#include "game/core/DebugToolViewController.h"
#include "game/data/ArmorSetData.h"
#include "game/dialogue/GenericTooltipView.h"
#include "game/data/EssenceData.h"
#include "game/data/SnailCharmData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

using Engine::String;

class ItemsInTheSwordFightTest : public ShippedBattleScene {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        // The shipped settings, not the fixture's defaults.
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings(true));
    }

    // Opens the battle scene as authored and finds the HUD lists.
    void OpenBattle() {
        ASSERT_NO_FATAL_FAILURE(ShippedBattleScene::OpenBattle());
        Ref<GameObject> hud = GameObject::Find("BattleItemsHUD");
        ASSERT_TRUE(hud);
        statusList = hud->GetComponentInChildren<DM::StatusEffectListView>(true);
        fieldList = hud->GetComponentInChildren<DM::StatusFieldListView>(true);
        essenceView = hud->GetComponentInChildren<DM::EssenceView>(true);
        armorList = hud->GetComponentInChildren<DM::ArmorInfoListView>(true);
        ASSERT_TRUE(statusList && fieldList && essenceView && armorList);
    }

    // The sword configuration, changed by `adjust` before the fight starts it.
    void Start(const std::function<void(const Ref<DM::BattleConfig>&)>& adjust = {}) {
        Ref<DM::BattleConfig> config = Select("HexbackSword");
        ASSERT_TRUE(config);
        if (adjust) adjust(config);
        Begin();
        const int waited = WaitForTurn(sword);
        ASSERT_TRUE(sword->isInTurn) << "after " << waited << " frames";
        avatar = fight->avatar();
        ASSERT_TRUE(avatar);
    }

    // Ends every player turn until the fight is over.
    void PlayToTheEnd() {
        EndTurnsUntilResults(sword);
        ASSERT_TRUE(EndData());
        EXPECT_NE(final.end, EndCondition::None);
    }

    // Ends the turn and waits for the next one; the avatar is made sturdy
    // enough to live through the beast's turn.
    void NextPlayerTurn() {
        Engine::Discard(avatar->entity()->health()->SetMax(500, DM::ResourceMaxBehaviour::SetToMax));
        sword->OnClickEndTurn();
        StepUntil([&] { return !sword->isInTurn; }, 100);
        StepUntil([&] { return (sword && sword->isInTurn) || static_cast<bool>(ResultsProbe::received()); }, 5000);
        ASSERT_TRUE(sword && sword->isInTurn) << "the avatar lives to its next turn";
    }

    // Runs a task to its end on the player loop.
    template <class T>
    void Run(const Task<T>& task, int limit = 600) {
        StepUntil([&] { return task.IsCompleted(); }, limit);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    static std::string TypeName(const Engine::Object& object) { return object.GetType().FullName().str(); }
    // The status of the given kind on the avatar, by its type's name.
    Ref<DM::StatusEffect> StatusOfKind(const std::string& type) const {
        for (const Ref<DM::StatusEffect>& status : avatar->statusEffects)
            if (status && TypeName(*status) == type) return status;
        return {};
    }
    // The text a localised label shows.
    static std::string Shown(const Ref<Kelmo::LocalizedText>& label) { return label->text->text().str(); }

    Ref<DM::Avatar> avatar;
    Ref<DM::StatusEffectListView> statusList;
    Ref<DM::StatusFieldListView> fieldList;
    Ref<DM::EssenceView> essenceView;
    Ref<DM::ArmorInfoListView> armorList;
};

TEST_F(ItemsInTheSwordFightTest, TheSwordFightCarriesItsEssenceAndArmourShowsThemAndPlaysToItsEnd) {
    Testing::LogCapture log;
    OpenBattle();
    Ref<DM::ArmorSetData> hide = Load<DM::ArmorSetData>("Equipment/Armor/HideArmor");
    Ref<DM::SnailCharmData> ember = Load<DM::SnailCharmData>("Equipment/Snails/EmberSnail");
    Ref<DM::SnailCharmData> moss = Load<DM::SnailCharmData>("Equipment/Snails/MossSnail");
    Start([&](const Ref<DM::BattleConfig>& config) {
        config->armorSet = hide;
        config->snails = {ember, moss};
    });
    ASSERT_FALSE(HasFatalFailure()) << Dump(log);

    // The essence of the configuration, bound to the avatar and shown.
    Ref<DM::Essence> essence = avatar->essence();
    ASSERT_TRUE(essence) << Dump(log);
    EXPECT_EQ(TypeName(*essence), "DM.FireEssence");
    EXPECT_EQ(essence->avatar, avatar);
    EXPECT_EQ(essence->transform()->parent(), avatar->transform());
    ASSERT_TRUE(essence->data);
    EXPECT_EQ(essenceView->avatar, avatar);
    EXPECT_TRUE(essenceView->gameObject()->activeInHierarchy());
    Step(2);
    EXPECT_NE(Shown(essenceView->labelStringEvent).find(essence->data->displayName.str()), std::string::npos)
        << Shown(essenceView->labelStringEvent);

    // The set and both charms started on the avatar: health +5 (gained), a
    // pickup radius of one more step, a first charge of 5.
    Ref<DM::ArmorSet> worn = avatar->GetComponentInChildren<DM::ArmorSet>(true);
    ASSERT_TRUE(worn);
    EXPECT_TRUE(worn->isEquipped());
    ASSERT_EQ(worn->snails.Count(), 2);
    EXPECT_EQ(avatar->entity()->health()->max(), avatar->startingHealth + 5);
    EXPECT_EQ(avatar->pickupRadius()->Calculate(1), 2);
    EXPECT_EQ(avatar->charge()->amount(), 5);
    // The HUD lists the set, then its charms in order.
    std::vector<Ref<GameObject>> shown = armorList->viewPool->active.ToArray();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->GetComponent<DM::ArmorOrSnailView>()->armorSet, hide);
    EXPECT_EQ(shown[1]->GetComponent<DM::ArmorOrSnailView>()->snailCharm, ember);
    EXPECT_EQ(shown[2]->GetComponent<DM::ArmorOrSnailView>()->snailCharm, moss);
    // The shared item tooltip starts hidden and explains a selected icon.
    Ref<DM::GenericTooltipView> tooltip = GameObject::Find("BattleItemsHUD")->GetComponentInChildren<DM::GenericTooltipView>(true);
    ASSERT_TRUE(tooltip);
    EXPECT_FALSE(tooltip->isVisible());
    Ref<DM::ArmorOrSnailView> emberIcon = shown[1]->GetComponent<DM::ArmorOrSnailView>();
    emberIcon->OnSelected();
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->titleText->localizedString(), ember->displayName);
    emberIcon->OnDeselected();
    EXPECT_FALSE(tooltip->isVisible());

    // The shipped fire essence scorches a scale of the shipped beast: its
    // modifier arrives with its overlay and vetoes around it.
    Ref<DM::BeastScale> scale;
    for (const Ref<DM::BeastScale>& candidate : fight->beast()->allScales())
        if (candidate && candidate->entity()->isAlive()) scale = candidate;
    ASSERT_TRUE(scale);
    auto impact = std::make_shared<DM::ImpactRecord>(avatar->projectile(), Engine::Vector2(0, 0), Engine::Vector2(1, 0),
                                                     Engine::Vector2(-1, 0), Engine::Vector2(-1, 0), 1, false, false,
                                                     false);
    impact->AddEntity(scale->entity());
    Run(essence->Apply(avatar->projectile(), impact));
    ASSERT_TRUE(scale->HasTileModifier<DM::ScorchedEssenceEffect>()) << Dump(log);
    Ref<DM::TileModifier> modifier;
    ASSERT_TRUE(scale->tileModifiers.TryGetValue(std::type_index(typeid(DM::ScorchedEssenceEffect)), modifier));
    Ref<DM::ScorchedEssenceEffect> scorched = modifier.As<DM::ScorchedEssenceEffect>();
    ASSERT_TRUE(scorched);
    EXPECT_EQ(scorched->beastPart, scale);
    EXPECT_TRUE(scorched->meshGenerator->outline) << "the overlay took the tile's shape";
    Run(essence->Apply(avatar->projectile(), impact));
    EXPECT_EQ(scale->tileModifierCount(), 1) << "a part carries one scorched effect";
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);

    PlayToTheEnd();
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(ItemsInTheSwordFightTest, TheShippedDebugMenuAddsEveryShippedStatusAndEssence) {
    Testing::LogCapture log;
    OpenBattle();
    Start();
    ASSERT_FALSE(HasFatalFailure()) << Dump(log);

    auto made = Engine::Addressables::InstantiateAsync("Debug/DebugMenu");
    StepUntil([&] { return made.IsDone(); }, 10);
    ASSERT_EQ(made.Status(), Engine::AsyncOperationStatus::Succeeded);
    Ref<DM::DebugToolViewController> menu = made.Result()->GetComponentInChildren<DM::DebugToolViewController>(true);
    ASSERT_TRUE(menu && menu->choicePopup && menu->valuePopup);

    auto addStatus = std::make_shared<DM::BattleDebugTools::AddAvatarStatusEffect>(menu);
    const std::vector<String>& statuses = DM::BattleDebugTools::StatusEffectChoices();
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const std::string kind = "DM." + statuses[i].str() + "Status";
        SCOPED_TRACE(kind);
        addStatus->Execute();
        menu->choicePopup->ResolvePromise(static_cast<int32_t>(i));
        Step(2);
        menu->valuePopup->ResolvePromise("3");
        StepUntil([&] { return static_cast<bool>(StatusOfKind(kind)); }, 30);
        Ref<DM::StatusEffect> status = StatusOfKind(kind);
        ASSERT_TRUE(status) << Dump(log);
        EXPECT_EQ(status->value()->amount(), 3);
        EXPECT_EQ(status->transform()->parent(), avatar->transform());
        Step();  // the command's own instance goes at the end of a frame
        // Only the avatar's copy is left of the one the command made.
        EXPECT_EQ(Engine::Object::FindObjectsOfType<DM::StatusEffect>(true).size(),
                  static_cast<std::size_t>(avatar->statusEffects.Count()));
        // Its icon in the HUD, with its sprite and its value.
        Ref<DM::StatusEffectView> icon;
        for (const Ref<DM::StatusEffectView>& view : statusList->views)
            if (view->statusEffect() == status) icon = view;
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->iconImage->sprite(), status->icon);
        EXPECT_EQ(icon->valueView->resource(), status->value());
        EXPECT_EQ(icon->GetTooltipTitleString(), status->displayName);
        EXPECT_NE(icon->GetTooltipDescriptionString().str().find("3"), std::string::npos);

        avatar->RemoveStatusEffect(status);
        Step();
        EXPECT_FALSE(icon->gameObject()->activeSelf()) << "the icon went back to its pool";
    }

    struct Essence {
        const char* label;
        const char* type;
    };
    const std::vector<Essence> essences = {
        {"Acid", "DM.AcidEssence"},         {"AcidUpgraded", "DM.AcidEssence"}, {"Fire", "DM.FireEssence"},
        {"FireUpgraded", "DM.FireEssence"}, {"Explosive", "DM.ExplosiveEssence"}, {"Arcane", "DM.ArcaneEssence"},
    };
    const std::vector<String>& offered = DM::BattleDebugTools::EssenceChoices();
    auto setEssence = std::make_shared<DM::BattleDebugTools::SetAvatarEssence>(menu);
    for (const Essence& e : essences) {
        SCOPED_TRACE(e.label);
        int32_t index = -1;
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (offered[i] == String(e.label)) index = static_cast<int32_t>(i);
        ASSERT_GT(index, 0);
        Ref<DM::Essence> before = avatar->essence();
        setEssence->Execute();
        menu->choicePopup->ResolvePromise(index);
        StepUntil([&] { return avatar->essence() != before; }, 30);
        Ref<DM::Essence> essence = avatar->essence();
        ASSERT_TRUE(essence) << Dump(log);
        EXPECT_EQ(TypeName(*essence), e.type);
        EXPECT_EQ(essence->_address, String(DM::BattleDebugTools::EssenceAddressPrefix) + e.label);
        Step(2);
        EXPECT_FALSE(before) << "the essence it replaced is gone";
        EXPECT_NE(Shown(essenceView->labelStringEvent).find(essence->data->displayName.str()), std::string::npos);
    }
    setEssence->Execute();
    menu->choicePopup->ResolvePromise(0);
    Step(2);
    EXPECT_FALSE(avatar->essence());
    EXPECT_FALSE(essenceView->gameObject()->activeSelf()) << "no essence, no label";
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(ItemsInTheSwordFightTest, ShippedFieldsApplyOnceToTheAvatarInsideThemAndLeaveTheHud) {
    Testing::LogCapture log;
    OpenBattle();
    Start();
    ASSERT_FALSE(HasFatalFailure()) << Dump(log);
    const Engine::Vector3 here = avatar->transform()->position();
    std::shared_ptr<DM::Resource> health = avatar->entity()->health();
    std::shared_ptr<DM::Resource> block = avatar->entity()->block();

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"ToxicMist", [] {},
         [&] {
             Ref<DM::ToxinStatus> toxin = avatar->GetStatusEffectOfType<DM::ToxinStatus>();
             ASSERT_TRUE(toxin);
             EXPECT_EQ(toxin->value()->amount(), 2);
             avatar->RemoveStatusEffect(toxin);
         }},
        {"Quagmire", [&] { Engine::Discard(avatar->actions()->SetAmount(2)); },
         [&] { EXPECT_EQ(avatar->actions()->amount(), 1); }},
        {"Tangle", [&] { Engine::Discard(avatar->ammo()->SetAmount(2)); }, [&] { EXPECT_EQ(avatar->ammo()->amount(), 1); }},
        {"Corrosion", [&] { Engine::Discard(block->SetAmount(5)); }, [&] { EXPECT_EQ(block->amount(), 2); }},
        {"Drain", [&] { Engine::Discard(avatar->charge()->SetAmount(7)); }, [&] { EXPECT_EQ(avatar->charge()->amount(), 2); }},
        {"Embers",
         [&] {
             Engine::Discard(block->SetAmount(1));
             Engine::Discard(health->SetAmount(health->max()));
         },
         [&] {
             EXPECT_EQ(block->amount(), 0) << "block takes the damage first";
             EXPECT_EQ(health->amount(), health->max() - 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> prefab = Load<GameObject>(String("Battle/StatusFields/") + c.name);
        ASSERT_TRUE(prefab);
        Ref<DM::StatusField> field =
            Engine::Object::Instantiate(prefab, here, Engine::Quaternion::identity())->GetComponent<DM::StatusField>();
        ASSERT_TRUE(field);
        EXPECT_TRUE(fight->statusFields.Contains(field));
        EXPECT_TRUE(fieldList->views.ContainsKey(String(c.name))) << "every copy keys by the prefab's name";
        field->Init(150.0f);
        EXPECT_EQ(field->areaCollider->radius(), 150.0f);

        c.prepare();
        Run(field->TryApply(avatar));
        EXPECT_TRUE(field) << "a preview does nothing";
        field->Activate();
        EXPECT_TRUE(field->visualsParent->activeSelf());
        Run(field->TryApply(avatar));
        c.check();
        Step();
        EXPECT_FALSE(field) << "applied once, then gone";
        EXPECT_FALSE(fieldList->views.ContainsKey(String(c.name)));
    }

    // Two live fields away from the avatar: one HUD entry until both are gone.
    Ref<GameObject> prefab = Load<GameObject>("Battle/StatusFields/Embers");
    const Engine::Vector3 away = here + Engine::Vector3(1000.0f, 0.0f, 0.0f);
    Ref<GameObject> first = Engine::Object::Instantiate(prefab, away, Engine::Quaternion::identity());
    Ref<GameObject> second = Engine::Object::Instantiate(prefab, away, Engine::Quaternion::identity());
    for (const Ref<GameObject>& copy : {first, second}) {
        copy->GetComponent<DM::StatusField>()->Init(100.0f);
        copy->GetComponent<DM::StatusField>()->Activate();
    }
    const int32_t healthBefore = health->amount();
    Run(first->GetComponent<DM::StatusField>()->TryApply(avatar));
    EXPECT_TRUE(first) << "the avatar is outside";
    EXPECT_EQ(health->amount(), healthBefore);
    Engine::Object::Destroy(first);
    Step();
    EXPECT_TRUE(fieldList->views.ContainsKey(String("Embers")));
    Engine::Object::Destroy(second);
    Step();
    EXPECT_FALSE(fieldList->views.ContainsKey(String("Embers")));

    // A live field under the avatar applies when the controller next asks for
    // a choice: at the start of the next player turn, after the actions refill.
    Ref<DM::StatusField> mire = Engine::Object::Instantiate(Load<GameObject>("Battle/StatusFields/Quagmire"), here,
                                                            Engine::Quaternion::identity())
                                    ->GetComponent<DM::StatusField>();
    mire->Init(10000.0f);
    mire->Activate();
    NextPlayerTurn();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(mire);
    EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max() - 1);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(ItemsInTheSwordFightTest, ShippedEssencesActOnTheShippedBeast) {
    Testing::LogCapture log;
    OpenBattle();
    Start();
    ASSERT_FALSE(HasFatalFailure()) << Dump(log);
    std::vector<Ref<DM::BeastScale>> scales;
    for (const Ref<DM::BeastScale>& scale : fight->beast()->allScales())
        if (scale && scale->entity()->isAlive()) scales.push_back(scale);
    ASSERT_GE(scales.size(), 2u);

    // Sets the shipped essence and applies it to a hit on `target`, with the
    // shot (the avatar's own) at the target.
    const auto apply = [&](const char* label, const Ref<DM::BeastScale>& target) {
        Ref<GameObject> prefab = Load<GameObject>(String(DM::BattleDebugTools::EssenceAddressPrefix) + label);
        avatar->SetEssence(Engine::Object::Instantiate(prefab)->GetComponent<DM::Essence>());
        avatar->transform()->position(target->tile()->transform()->position());
        auto impact = std::make_shared<DM::ImpactRecord>(avatar->projectile(), Engine::Vector2(0, 0),
                                                         Engine::Vector2(1, 0), Engine::Vector2(-1, 0),
                                                         Engine::Vector2(-1, 0), 1, false, false, false);
        impact->AddEntity(target->entity());
        Run(avatar->essence()->Apply(avatar->projectile(), impact));
    };
    const auto holding = [&](std::type_index kind) {
        std::size_t count = 0;
        for (const Ref<DM::BeastScale>& scale : scales)
            if (scale && scale->HasTileModifier(kind)) ++count;
        return count;
    };

    // The upgraded kinds spread through their area beyond the part hit.
    struct Spread {
        const char* label;
        std::type_index modifier;
    };
    for (const Spread& c : {Spread{"AcidUpgraded", std::type_index(typeid(DM::AcidEssenceModifier))},
                            Spread{"FireUpgraded", std::type_index(typeid(DM::ScorchedEssenceEffect))}}) {
        SCOPED_TRACE(c.label);
        apply(c.label, scales[0]);
        EXPECT_TRUE(scales[0]->HasTileModifier(c.modifier));
        EXPECT_GE(holding(c.modifier), 2u) << "the area reached the neighbours" << Dump(log);
    }
    // Plain acid marks only the part hit.
    const std::size_t acidBefore = holding(std::type_index(typeid(DM::AcidEssenceModifier)));
    Ref<DM::BeastScale> clean;
    for (const Ref<DM::BeastScale>& scale : scales)
        if (scale->tileModifierCount() == 0) clean = scale;
    ASSERT_TRUE(clean);
    apply("Acid", clean);
    EXPECT_TRUE(clean->HasTileModifier<DM::AcidEssenceModifier>());
    EXPECT_EQ(holding(std::type_index(typeid(DM::AcidEssenceModifier))), acidBefore + 1);

    // Explosive damages what was hit; arcane finds no glyph on this beast.
    Ref<DM::BeastScale> struck = scales.back();
    Engine::Discard(struck->entity()->health()->SetMax(10, DM::ResourceMaxBehaviour::SetToMax));
    Engine::Discard(struck->entity()->block()->SetAmount(0));
    apply("Explosive", struck);
    EXPECT_EQ(struck->entity()->health()->amount(), 10 - 2);
    apply("Arcane", struck);
    EXPECT_TRUE(struck->entity()->isAlive());
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(ItemsInTheSwordFightTest, ConcentrationFreesTheChargeCostsUntilItRunsOut) {
    Testing::LogCapture log;
    OpenBattle();
    Start();
    ASSERT_FALSE(HasFatalFailure()) << Dump(log);

    // The sword's abilities cost no charge as shipped: give each a cost.
    std::vector<std::shared_ptr<DM::Resource>> costs;
    int32_t price = 2;
    for (const Ref<DM::PlayerAbility>& ability : sword->playerAbilities()) {
        std::shared_ptr<DM::Resource> cost = ability->chargeCost();
        cost->startAmount(price);
        Engine::Discard(cost->SetAmount(price));
        costs.push_back(cost);
        ++price;
    }
    ASSERT_FALSE(costs.empty());
    Engine::Discard(avatar->charge()->SetAmount(0));
    EXPECT_FALSE(sword->CanAffordAbility(sword->playerAbilities()[0]));

    Ref<DM::StatusEffect> prefab = Load<GameObject>("Battle/StatusEffects/Concentration")->GetComponent<DM::StatusEffect>();
    Ref<DM::StatusEffect> status = avatar->AddStatusEffect(prefab, 1);
    ASSERT_TRUE(status);
    for (const std::shared_ptr<DM::Resource>& cost : costs) EXPECT_EQ(cost->amount(), 0);
    EXPECT_TRUE(sword->CanAffordAbility(sword->playerAbilities()[0]));

    // A second application merges: removing the one status restores every cost once.
    EXPECT_EQ(avatar->AddStatusEffect(prefab, 1), status);
    for (const std::shared_ptr<DM::Resource>& cost : costs) EXPECT_EQ(cost->amount(), 0);

    // A value of 1 runs out at the next player-turn start. (Charge for the
    // restored costs, or that turn would end at once with nothing affordable.)
    Engine::Discard(avatar->charge()->SetAmount(20));
    NextPlayerTurn();
    ASSERT_FALSE(HasFatalFailure()) << Dump(log);
    EXPECT_FALSE(status);
    EXPECT_FALSE(avatar->GetStatusEffectOfType<DM::ConcentrationStatus>());
    price = 2;
    for (const std::shared_ptr<DM::Resource>& cost : costs) EXPECT_EQ(cost->amount(), price++) << "back to its start";
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

} // namespace
} // namespace FightFlowTests
