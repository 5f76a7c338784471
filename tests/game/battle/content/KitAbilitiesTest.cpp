// Every ability of every shipped kit, fired in the shipped battle scene at the
// scale nearest the avatar, does what its text promises: damage dealt, a
// status on the avatar, a beast condition built up, a tile modifier laid, a
// dagger stuck, a resource won or spent. The kits run plain and upgraded (the
// upgraded ability of each weapon adds its own effect). The beast's vital
// cores take no damage, so the fight outlasts the whole kit, its broken
// scales regrow before each shot, and the avatar's steps are lengthened, so
// every shot reaches whole parts of the beast.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Gamepad.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/CrackedModifier.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/ScorchedEssenceEffect.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/StuntedModifier.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/TestSetup.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BeastConditionType.h"
#include "game/data/WeaponType.h"
#include "game/state/BattleConfig.h"
#include "game/state/BeastStats.h"
#include "game/state/GlobalGameData.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

using DM::BeastConditionType;
using DM::PlayerAbility;
using DM::WeaponType;
using Harness = Engine::InputTestHarness;

// What an ability must have done, by its display name. Facts:
// "dealt" damage to the beast; "block", "ammo" or "actions" won; "charge0"
// (all charge spent); "status:<Kind>" on the avatar; "buildup:<condition>"
// raised (or full); "modifier:<Cracked|Stunted|Scorched>" laid on some part;
// "stuck" (a dagger stuck in a part); "defense" lowered; "rampage" delayed.
using Facts = std::map<std::string, std::vector<std::string>>;

const Facts kPlain = {
    {"Heavy Swing", {"dealt"}},
    {"Shield Bash", {"block"}},
    {"Twin Cut", {"dealt", "buildup:4", "modifier:Scorched"}},  // the sword fight carries the fire essence
    {"Taunt", {"status:Riposte", "buildup:0"}},
    {"Piercing Shot", {"dealt"}},
    {"Ricochet", {"dealt", "ammo"}},
    {"Volley", {"dealt"}},
    {"Tar Arrow", {"dealt", "modifier:Stunted", "buildup:2"}},
    {"Smash", {"dealt"}},
    {"Tremor", {"dealt"}},
    {"Ground Slam", {"dealt"}},
    {"Rolling Blow", {"dealt"}},
    {"Fang Throw", {"dealt", "stuck", "buildup:4"}},
    {"Knife Fan", {"dealt"}},
    {"Grinding Edge", {}},
    {"Gutting Strike", {"dealt", "buildup:4"}},
    {"Arcane Bolt", {"dealt"}},
    {"Fireball", {"dealt", "modifier:Scorched"}},
    {"Stone Spike", {"dealt"}},
    {"Frost Lance", {"dealt", "buildup:2"}},
    {"Hex", {"buildup:4", "defense", "rampage", "charge0"}},
    {"Ward", {"status:Protection", "block"}},
    {"Blink", {}},
    {"Reshuffle", {}},
};

// What each weapon's upgraded ability adds.
const Facts kUpgraded = {
    {"Heavy Swing", {"modifier:Cracked"}},
    {"Piercing Shot", {"dealt"}},
    {"Tremor", {"modifier:Cracked"}},
    {"Fang Throw", {"modifier:Cracked"}},
};

struct KitCase {
    const char* config;
    WeaponType type;
    bool upgraded;
};

// The world as an ability's facts read it.
struct Snapshot {
    int32_t block = 0, ammo = 0, defense = 0, rampage = 0;
    std::map<int, int32_t> buildup;
};

class KitAbilitiesTest : public ShippedBattleScene, public ::testing::WithParamInterface<KitCase> {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings());
        Harness::AddDevice<Engine::Keyboard>();
        Harness::AddDevice<Engine::Gamepad>();
        log = std::make_unique<Testing::LogCapture>();
    }
    void TearDown() override {
        log.reset();
        ShippedBattleScene::TearDown();
    }

    Snapshot Take() const {
        Snapshot s;
        s.block = avatar->entity()->block()->amount();
        s.ammo = avatar->ammo()->amount();
        s.defense = beast->stats()->defense()->amount();
        s.rampage = fight->flee()->amount();
        for (int type = 0; type <= 4; ++type)
            s.buildup[type] = beast->GetConditionBuildup(static_cast<BeastConditionType>(type))->amount();
        return s;
    }

    // The live scale nearest the avatar: nothing stands between them.
    Engine::Vector2 NearestScale() const {
        const Engine::Vector3 at = avatar->transform()->position();
        Engine::Vector2 best(0, 0);
        float bestDistance = 1e9f;
        for (const auto& scale : beast->GetComponentsInChildren<DM::BeastScale>()) {
            auto entity = scale->GetComponent<DM::Entity>();
            auto tile = scale->GetComponent<DM::Tile>();
            if (!entity || !entity->isAlive() || !tile) continue;
            const Engine::Vector2 centre = tile->GetCenter();
            const float d = std::hypot(centre.x - at.x, centre.y - at.y);
            if (d < bestDistance) bestDistance = d, best = centre;
        }
        return best;
    }

    // Regrows the broken scales, so no broken part stands in a shot's way.
    void RegrowScales() {
        std::vector<Engine::Task<bool>> regrowing;
        for (const auto& scale : beast->GetComponentsInChildren<DM::BeastScale>(true)) {
            auto entity = scale->GetComponent<DM::Entity>();
            if (entity && !entity->isAlive()) regrowing.push_back(scale->TryRegrow());
        }
        StepUntil([&] { return std::all_of(regrowing.begin(), regrowing.end(), [](const auto& t) { return t.IsCompleted(); }); }, 300);
    }

    // Refills what the kits spend, selects the ability, aims it at the
    // nearest scale, presses use and waits for the ability's end.
    void Fire(const Ref<PlayerAbility>& ability) {
        RegrowScales();
        Engine::Discard(avatar->actions()->SetAmount(avatar->actions()->max()));
        Engine::Discard(avatar->charge()->SetAmount(avatar->charge()->max()));
        Engine::Discard(avatar->ammo()->SetAmount(3));
        if (auto dagger = ability.As<DM::DaggerAbility>(); dagger && dagger->hasCount())
            Engine::Discard(dagger->count()->SetAmount(dagger->baseCount));
        const Engine::Vector2 to = NearestScale();
        const Engine::Vector3 from = avatar->transform()->position();
        controller->aimAngle = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;

        ended.clear();
        dealt = 0;
        Engine::Discard(controller->SelectAbility(ability));
        Step(3);
        if (ability->movementType != DM::AbilityMovementType::None) Harness::PressAndRelease("<Gamepad>/buttonSouth");
        StepUntil([&] { return !ended.empty() && !avatar->currentAbility; }, 1500);
        ASSERT_EQ(ended, std::vector<Ref<PlayerAbility>>{ability}) << ability->name() << Dump(*log);
    }

    bool HasStatus(const std::string& kind) const {
        for (const auto& status : avatar->statusEffects)
            if (status && status->name().str().find(kind) == 0) return true;
        return false;
    }

    // Laid during the last shot (the part may have broken since, taking it along).
    bool HasModifier(const std::string& kind) const { return laid.count(kind) > 0; }

    void Check(const std::string& fact, const Snapshot& before, const Snapshot& after) {
        SCOPED_TRACE(fact);
        if (fact == "dealt") EXPECT_GT(dealt, 0);
        else if (fact == "block") EXPECT_GT(after.block, before.block);
        else if (fact == "ammo") EXPECT_GT(after.ammo, 0);
        else if (fact == "charge0") EXPECT_EQ(avatar->charge()->amount(), 0);
        else if (fact == "defense") EXPECT_LT(after.defense, before.defense);
        else if (fact == "rampage") EXPECT_GT(after.rampage, before.rampage);
        else if (fact == "stuck") EXPECT_GT(attached, 0); else if (fact.rfind("status:", 0) == 0) EXPECT_TRUE(HasStatus(fact.substr(7)));
        else if (fact.rfind("buildup:", 0) == 0) {
            const int type = std::stoi(fact.substr(8));
            const int32_t max = beast->GetConditionBuildup(static_cast<BeastConditionType>(type))->max();
            EXPECT_TRUE(after.buildup.at(type) > before.buildup.at(type) || after.buildup.at(type) == max);
        } else if (fact.rfind("modifier:", 0) == 0) EXPECT_TRUE(HasModifier(fact.substr(9)));
        else ADD_FAILURE() << "unknown fact";
    }

    std::unique_ptr<Testing::LogCapture> log;
    Ref<DM::WeaponViewController> controller;
    Ref<DM::Avatar> avatar;
    Ref<DM::Battle::Beast> beast;
    std::vector<Ref<PlayerAbility>> ended;
    std::set<std::string> laid;
    int dealt = 0;
    int attached = 0;
};

TEST_P(KitAbilitiesTest, EveryAbilityFiresAndDoesWhatItSays) {
    const KitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenBattle());
    controller = setup->ControllerFor(c.type);
    Ref<DM::BattleConfig> config = Select(c.config);
    ASSERT_TRUE(config);
    Begin();
    // The test start makes a new game; the weapons are upgraded before the controller equips them.
    if (c.upgraded)
        for (const auto& weapon : config->weapons)
            DM::GlobalGameData::I()->avatarData()->equipmentData->SetEquipmentUpgraded(weapon);
    StepUntil([this] { return controller->isInTurn && controller->canvasGroup->interactable(); }, 3000);
    ASSERT_TRUE(controller->isInTurn) << Dump(*log);
    avatar = fight->avatar();
    beast = fight->beast();
    for (const auto& vital : beast->vitals) vital->GetComponent<DM::Entity>()->isInvulnerable = true;
    avatar->avatarSteps()->AddModifier(std::make_shared<DM::PlayerStatModifier>(int32_t{4}));
    avatar->projectileSteps()->AddModifier(std::make_shared<DM::PlayerStatModifier>(int32_t{4}));
    // Every part reports each modifier laid on it (the beast only the first of a kind).
    for (const auto& part : beast->GetComponentsInChildren<DM::BeastBreakable>(true))
        part->onTileModifierAdded += Engine::Action<Ref<DM::TileModifier>>::Handler::Bind(
            &laid, [this](Ref<DM::TileModifier> modifier) {
                if (modifier.As<DM::CrackedModifier>()) laid.insert("Cracked");
                if (modifier.As<DM::StuntedModifier>()) laid.insert("Stunted");
                if (modifier.As<DM::ScorchedEssenceEffect>()) laid.insert("Scorched");
            });
    avatar->onAbilityEnd->Add(DM::Avatar::AbilityEvent::SyncHandler::Bind(
        &ended, [this](Ref<PlayerAbility> ability) { ended.push_back(ability); }));

    int upgradedSeen = 0;
    // Those that lay a modifier and the upgraded ability go first, while every part they may hit
    // is whole (a broken part left in the way takes the hit and no modifier); one that spends the
    // rest of the turn's charge goes last.
    std::vector<Ref<PlayerAbility>> first, abilities, last;
    for (const Ref<PlayerAbility>& ability : controller->playerAbilities()) {
        const std::vector<std::string>& facts = kPlain.at(ability->abilityData->GetDisplayName(false).str());
        auto has = [&facts](const char* prefix) {
            return std::any_of(facts.begin(), facts.end(), [prefix](const std::string& f) { return f.rfind(prefix, 0) == 0; });
        };
        if (has("modifier:")) first.insert(first.begin(), ability);
        else if (ability->isUpgraded()) first.push_back(ability);
        else if (has("charge0")) last.push_back(ability);
        else abilities.push_back(ability);
    }
    abilities.insert(abilities.begin(), first.begin(), first.end());
    abilities.insert(abilities.end(), last.begin(), last.end());
    for (const Ref<PlayerAbility>& ability : abilities) {
        const std::string name = ability->abilityData->GetDisplayName(false).str();
        SCOPED_TRACE(name);
        ASSERT_TRUE(kPlain.count(name)) << "no facts for this ability";
        std::vector<std::string> facts = kPlain.at(name);
        if (ability->isUpgraded()) {
            ++upgradedSeen;
            ASSERT_TRUE(kUpgraded.count(name)) << "no facts for its upgrade";
            for (const std::string& fact : kUpgraded.at(name)) facts.push_back(fact);
        }
        attached = 0;
        if (auto dagger = ability.As<DM::DaggerAbility>())
            dagger->onDaggerAttach->Add(DM::DaggerAbility::EntityEvent::SyncHandler::Bind(
                &attached, [this](Ref<DM::Entity>) { ++attached; }));
        ability->onDealtDamage->Add(PlayerAbility::DealtDamageEvent::SyncHandler::Bind(
            &dealt, [this](Ref<DM::Projectile>, std::shared_ptr<DM::ImpactRecord>) { ++dealt; }));
        laid.clear();
        const Snapshot before = Take();
        ASSERT_NO_FATAL_FAILURE(Fire(ability));
        const Snapshot after = Take();
        for (const std::string& fact : facts) Check(fact, before, after);
        EXPECT_EQ(log->ErrorCount(), 0) << Dump(*log);
        ASSERT_TRUE(beast->isAlive());
    }
    // The spellbook's tome upgrades none of its pages; every other kit upgrades one.
    EXPECT_EQ(upgradedSeen, c.upgraded && c.type != WeaponType::Spellbook ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, KitAbilitiesTest,
    ::testing::Values(KitCase{"HexbackSword", WeaponType::Sword, false}, KitCase{"HexbackSword", WeaponType::Sword, true},
                      KitCase{"HexbackBow", WeaponType::Bow, false}, KitCase{"HexbackBow", WeaponType::Bow, true},
                      KitCase{"HexbackHammer", WeaponType::Hammer, false}, KitCase{"HexbackHammer", WeaponType::Hammer, true},
                      KitCase{"HexbackDagger", WeaponType::Dagger, false}, KitCase{"HexbackDagger", WeaponType::Dagger, true},
                      KitCase{"HexbackSpellbook", WeaponType::Spellbook, false}),
    [](const ::testing::TestParamInfo<KitCase>& info) {
        return std::string(info.param.config) + (info.param.upgraded ? "Upgraded" : "");
    });

} // namespace
} // namespace FightFlowTests
