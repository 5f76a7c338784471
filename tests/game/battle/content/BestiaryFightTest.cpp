// Shipped beasts in the battle scene, opened from its test panel: the parts a
// beast's behaviour hangs on are wired to it. The rune golem's glyphs seal its
// heart until every star scale is broken; the stag's thorns fire in its
// resolve; the serpent arms a scale whose breaking rewards the avatar. The
// avatar is the fixture's; its weapon turns are scripted.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetReference.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/audio/AudioJournal.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TriggerTile.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/core/Resource.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

class BestiaryFightTest : public ShippedBattleScene {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenBattle());
        weapon = GameObject::New<ScriptedWeapon>("Weapon")->GetComponent<ScriptedWeapon>();
        setup->swordViewController = weapon;
        Engine::CatalogueEntry entry;
        entry.address = "test/avatar";
        entry.type = "Engine.GameObject";
        entry.factory = [this] {
            AvatarPrefab();
            std::shared_ptr<GameObject> made = avatarPrefab;
            avatarPrefab.reset();
            return std::shared_ptr<Engine::Object>(made);
        };
        Engine::AssetDatabase::AddAsset(entry);
        setup->avatarPrefab = Engine::AssetReferenceGameObject("test/avatar");
    }

    // The fought beast's part of that name.
    Ref<DM::Entity> Part(const char* name) const {
        for (const auto& data : fight->beast()->GetComponentsInChildren<DM::TileData>(true))
            if (data->name() == Engine::String(name)) return data->GetComponent<DM::Entity>();
        ADD_FAILURE() << "the beast has no part " << name;
        return {};
    }

    static Task<> Kill(Ref<DM::Entity> entity) { return entity->Die({}, false, true, true, nullptr); }

    // Notes whether the heart is sealed, then after each star scale breaks; then breaks the heart.
    static Task<> BreakTheStars(BestiaryFightTest* self, std::vector<bool>* sealed) {
        Ref<DM::Entity> heart = self->Part("Heart");
        sealed->push_back(heart->isInvulnerable);
        for (const char* star : {"StarScale0", "StarScale1", "StarScale2"}) {
            Task<> dying = Kill(self->Part(star));
            co_await dying;
            sealed->push_back(heart->isInvulnerable);
        }
        Task<> last = Kill(heart);
        co_await last;
    }

    // With no action and no ammo left, breaks the armed scale, notes what it gave, then breaks the head.
    static Task<> BreakTheArmedScale(BestiaryFightTest* self, int* actions, int* ammo) {
        Ref<DM::Avatar> avatar = self->fight->avatar();
        avatar->actions()->amount(0);
        avatar->ammo()->amount(0);
        Task<> dying = Kill(self->Part("DorsalScale1"));
        co_await dying;
        *actions = avatar->actions()->amount();
        *ammo = avatar->ammo()->amount();
        Task<> last = Kill(self->fight->beast()->vitals[0]->GetComponent<DM::Entity>());
        co_await last;
    }

    Ref<ScriptedWeapon> weapon;
};

TEST_F(BestiaryFightTest, TheRuneGolemsHeartIsSealedUntilEveryStarScaleBreaks) {
    Testing::LogCapture log;
    std::vector<bool> sealed;
    weapon->turn = [this, &sealed](int turn) -> Task<> {
        if (turn != 0) return Engine::CompletedTask();
        return BreakTheStars(this, &sealed);
    };
    Press("RunebackSword");
    RunToResults(20000);
    ASSERT_EQ(sealed.size(), 4u) << Dump(log);
    EXPECT_EQ(sealed, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(final.end, EndCondition::BeastDefeated) << Dump(log);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(BestiaryFightTest, TheStagsThornsFireInItsResolve) {
    Testing::LogCapture log;
    Engine::AudioJournal::Clear();
    bool fired = false;
    weapon->turn = [this, &fired](int turn) -> Task<> {
        if (turn == 1) {
            for (const Engine::String& line : Engine::AudioJournal::Lines())
                fired = fired || line.str().find("/Thornstag/ThornFire") != std::string::npos;
            return Kill(fight->beast()->vitals[0]->GetComponent<DM::Entity>());
        }
        fight->avatar()->entity()->isInvulnerable = true;
        return Engine::CompletedTask();
    };
    Press("ThornstagSword");
    RunToResults(20000);
    EXPECT_TRUE(fired) << Dump(log);
    EXPECT_EQ(final.end, EndCondition::BeastDefeated) << Dump(log);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(BestiaryFightTest, BreakingTheSerpentsArmedScaleRewardsAnActionAndAnAmmo) {
    Testing::LogCapture log;
    int armed = -1, actionsGained = 0, ammoGained = 0;
    weapon->turn = [&](int turn) -> Task<> {
        if (turn == 0) {
            fight->avatar()->entity()->isInvulnerable = true;
            return Engine::CompletedTask();
        }
        if (turn != 1) return Engine::CompletedTask();
        // The avatar stands in the bottom half: the first body plan arms the first dorsal scale.
        armed = 0;
        for (const char* scale : {"DorsalScale1", "DorsalScale2", "TailScale1"})
            armed += static_cast<bool>(Part(scale)->GetComponent<DM::TriggerTile>());
        return BreakTheArmedScale(this, &actionsGained, &ammoGained);
    };
    Press("SiltSerpentSword");
    RunToResults(20000);
    EXPECT_EQ(armed, 1) << Dump(log);
    EXPECT_EQ(actionsGained, 1);
    EXPECT_EQ(ammoGained, 1);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

} // namespace
} // namespace FightFlowTests
