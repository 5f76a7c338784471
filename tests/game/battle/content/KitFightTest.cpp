// The battle scene as authored, opened by itself: its test set-up starts a
// fight with the first beast's kit, whose clips pace every turn, and the
// fight reaches each of its ends. The avatar is the fixture's real avatar
// with recording doubles; its weapon turns are scripted.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/SceneManager.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/BeastShaders.h"
#include "game/battle/fight/TestSetup.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

using DM::IntroMode;

// What the scripted weapon does on its first turn.
enum class Play { KillBeast, WeakenAvatar, ShieldAvatar };

struct EndCase {
    const char* name;
    IntroMode opening;
    Play play;
    EndCondition end;
};

class KitFightTest : public ShippedBattleScene, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenBattle());

        // The weapon controllers and the avatar prefab arrive with the avatar's content.
        kitWeapon = GameObject::New<ScriptedWeapon>("Weapon")->GetComponent<ScriptedWeapon>();
        setup->swordViewController = kitWeapon;
        setup->hammerViewController = kitWeapon;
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

    // Tiles of the fight's beast, and how many have their shaders running.
    std::pair<int, int> ShadersRunning() const {
        int on = 0, all = 0;
        for (const auto& tile : fight->beast()->GetComponentsInChildren<DM::Tile>(true)) {
            ++all;
            auto shaders = tile->GetComponent<DM::BeastShaders>();
            on += shaders && shaders->enabled();
        }
        return {on, all};
    }

    Ref<ScriptedWeapon> kitWeapon;
};

TEST_P(KitFightTest, ReachesItsEnd) {
    const EndCase& c = GetParam();
    Testing::LogCapture log;
    std::pair<int, int> shaders{-1, -1};
    kitWeapon->turn = [this, &c, &shaders](int turn) -> Task<> {
        if (turn == 0) shaders = ShadersRunning();
        if (turn != 0) return Engine::CompletedTask();
        switch (c.play) {
            case Play::KillBeast:
                return fight->beast()->vitals[0]->GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr);
            case Play::WeakenAvatar: fight->avatar()->entity()->health()->amount(1); break;
            case Play::ShieldAvatar: fight->avatar()->entity()->isInvulnerable = true; break;
        }
        return Engine::CompletedTask();
    };
    Press("HexbackSword", c.opening);
    RunToResults(20000);

    ASSERT_TRUE(EndData()) << Dump(log);
    EXPECT_EQ(final.end, c.end) << Dump(log);
    EXPECT_EQ(EndData()->endCondition, static_cast<int32_t>(c.end));
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
    EXPECT_GT(shaders.second, 0);
    // The clips' sound event reached the beast: its named sound exists.
    EXPECT_FALSE(log.Contains("which the beast does not have")) << Dump(log);
}

// Each tile's shaders subscribe to the fight's start in their Start, so the
// fight starts a frame after the beast is made, even with nothing to load.
TEST_F(KitFightTest, ShadersSeeTheFightStart) {
    std::pair<int, int> shaders{-1, -1};
    kitWeapon->turn = [this, &shaders](int turn) -> Task<> {
        if (turn == 0) shaders = ShadersRunning();
        return fight->beast()->vitals[0]->GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr);
    };
    Press("HexbackSword", IntroMode::Standard);
    RunToResults(20000);
    EXPECT_GT(shaders.second, 0);
    EXPECT_EQ(shaders.first, shaders.second);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, KitFightTest,
    ::testing::Values(EndCase{"BeastDefeated", IntroMode::Standard, Play::KillBeast, EndCondition::BeastDefeated},
                      EndCase{"BeastDefeatedAfterAnAmbush", IntroMode::Advantage, Play::KillBeast,
                              EndCondition::BeastDefeated},
                      EndCase{"PlayerDied", IntroMode::Standard, Play::WeakenAvatar, EndCondition::PlayerDied},
                      EndCase{"BeastFled", IntroMode::Standard, Play::ShieldAvatar, EndCondition::BeastFled}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace FightFlowTests
