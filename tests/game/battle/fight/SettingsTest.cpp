// The settings assets and their manager: lazy loads by name from Resources
// that retry while an asset is missing, the authored assets, the impact sound
// table, and the coloured display of a Variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "FightTestFixture.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/Variable.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/battle/fight/WeaponSoundSettings.h"
#include "support/battle/SettingsManagerAssets.h"
#include "support/ContentDir.h"

namespace FightTests {
namespace {

using DM::GameLayer;
using DM::GameSettings;
using DM::SettingsManager;
using DM::Variable;
using DM::VisualSettings;
using DM::WeaponSoundSettings;
using DM::WeaponType;
using Engine::AssetDatabase;
using Engine::Ref;
using Engine::String;

using SettingsTest = FightTest;

// Exercises the path from a settings class to its asset: the static I() accessors go through
// SettingsManager, which returns its cached reference while that object lives and otherwise looks
// the asset up by name. The catalogue starts empty, so a test registers assets or sets the content
// root before it expects a load. The weapon sound tests bypass the manager and fill a table in
// code, and the Variable tests depend on the visual settings being loadable.
TEST_F(SettingsTest, EachAssetIsLoadedByNameOnFirstUseAndKept) {
    const auto& names = SettingsManager::AllSettings();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "GameSettings");
    EXPECT_EQ(names[1], "VisualSettings");

    Ref<SettingsManager> manager = SettingsManager::I();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->game) << "nothing is loaded before the first use";
    Testing::AddAllSettingsAssets();
    // Registering an asset doesn't fill the cache; the first call of Game() does.
    EXPECT_FALSE(manager->game);

    Ref<GameSettings> game = manager->Game();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->name(), names[0]);
    EXPECT_EQ(manager->game, game);
    EXPECT_EQ(GameSettings::I(), game);
    EXPECT_EQ(manager->Game(), game);
    // Three requests have been made by now, two through Game() and one through GameSettings::I(),
    // for a single load.
    EXPECT_EQ(AssetDatabase::LoadCount("Test/" + names[0]), 1) << "the cached asset is not loaded again";

    EXPECT_EQ(manager->Visuals()->name(), names[1]);
    // Visuals() has already filled the cache field on the line before, so the result doesn't hang
    // on which argument is evaluated first.
    EXPECT_EQ(VisualSettings::I(), manager->visuals);
    EXPECT_EQ(manager->WeaponSoundSettings()->name(), names[2]);
}

// A failed lookup must not be remembered, or an asset that appears later would never be found. The
// assets are also looked up separately: adding the game settings leaves the visual settings null.
TEST_F(SettingsTest, AMissingAssetGivesNullAndIsLookedForAgain) {
    Ref<SettingsManager> manager = SettingsManager::I();
    EXPECT_FALSE(manager->Game());
    EXPECT_FALSE(GameSettings::I());
    EXPECT_FALSE(VisualSettings::I());
    EXPECT_FALSE(manager->WeaponSoundSettings());

    Testing::AddSettingsAsset<GameSettings>(SettingsManager::AllSettings()[0]);
    EXPECT_TRUE(manager->Game()) << "the next call finds the asset that appeared";
    EXPECT_FALSE(manager->Visuals());
}

TEST_F(SettingsTest, ACachedAssetThatWasDestroyedIsNotHandedOut) {
    Ref<SettingsManager> manager = SettingsManager::I();
    // The temporary shared pointer is the sole owner, so the instance dies at the end of this
    // statement and the cache holds a dead reference.
    manager->game = Ref<GameSettings>(Engine::ScriptableObject::CreateInstance<GameSettings>());
    EXPECT_FALSE(manager->Game()) << "the made instance died with its last owner and no asset exists";

    auto held = Engine::ScriptableObject::CreateInstance<GameSettings>();
    manager->game = Ref<GameSettings>(held);
    EXPECT_EQ(manager->Game().get(), held.get()) << "a living cache is returned as it is";
    // Destroyed for the engine, but held still owns the memory. A newly loaded asset therefore
    // can't reuse the address, which keeps the pointer comparison below meaningful.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(held));
    Testing::AddSettingsAsset<GameSettings>(SettingsManager::AllSettings()[0]);
    Ref<GameSettings> loaded = manager->Game();
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.get(), held.get());
}

TEST_F(SettingsTest, TheAuthoredAssetsLoadWithTheirFields) {
    AssetDatabase::SetContentRoot(String(DM_CONTENT_DIR));
    Ref<GameSettings> game = GameSettings::I();
    ASSERT_TRUE(game);
    EXPECT_FLOAT_EQ(game->stepSize, 100.0f);
    EXPECT_FLOAT_EQ(game->baseShotSpeed, 1.5f);
    EXPECT_FLOAT_EQ(game->shotSpeedGainPerSecond, 0.5f);
    ASSERT_TRUE(game->baseCollision);
    EXPECT_EQ(game->baseCollision->mode, 0);
    EXPECT_EQ(game->baseCollision->layers,
              (std::vector<GameLayer>{GameLayer::BeastBarrier, GameLayer::BeastCore, GameLayer::BeastScale,
                                      static_cast<GameLayer>(16)}));  // 16: the arena walls
    // This field is a bit mask, unlike the list of layer numbers above: bits 10, 12, 13 and 17
    // give 1024 + 4096 + 8192 + 131072 = 144384.
    EXPECT_EQ(static_cast<int32_t>(game->avatarOverlapLayers), (1 << 10) | (1 << 12) | (1 << 13) | (1 << 17));
    EXPECT_FALSE(game->removeBlockAtEndOfTurn);

    Ref<VisualSettings> visuals = VisualSettings::I();
    ASSERT_TRUE(visuals);
    // Only the dominant channel is checked, so the authored shades can be tuned without breaking
    // the test.
    EXPECT_GT(visuals->varPositiveColor.g, visuals->varPositiveColor.r);
    EXPECT_GT(visuals->varNegativeColor.r, visuals->varNegativeColor.g);
    ASSERT_TRUE(visuals->genericStamp);

    Ref<WeaponSoundSettings> sounds = SettingsManager::I()->WeaponSoundSettings();
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds->GetSound(WeaponType::Hammer, 3, 1), "event:/Impacts/Hammer/Core");
    EXPECT_EQ(sounds->GetSound(WeaponType::Dagger, 0, 2), "event:/Impacts/Dagger/Barrier");
}

// Gives all 60 entries (5 weapons, 4 elements, 3 tiles) a path that spells out its own position,
// such as "bow/1/core", so a lookup that lands on the wrong entry names the one it hit.
class WeaponSoundTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        sounds = Engine::ScriptableObject::CreateInstance<WeaponSoundSettings>();
        const std::vector<std::pair<std::shared_ptr<WeaponSoundSettings::Weapon>, const char*>> weapons = {
            {sounds->swordImpact, "sword"},
            {sounds->bowImpact, "bow"},
            {sounds->daggerImpact, "dagger"},
            {sounds->hammerImpact, "hammer"},
            {sounds->spellbookImpact, "spellbook"}};
        for (const auto& [weapon, name] : weapons) {
            // Copies of the shared pointers, not of the entries, so the writes below reach the
            // table itself.
            const std::shared_ptr<WeaponSoundSettings::BeastType> elements[] = {weapon->element0, weapon->element1,
                                                                                weapon->element2, weapon->element3};
            for (int e = 0; e < 4; ++e) {
                std::string prefix = std::string(name) + "/" + std::to_string(e) + "/";
                elements[e]->scale = prefix + "scale";
                elements[e]->core = prefix + "core";
                elements[e]->barrier = prefix + "barrier";
            }
        }
    }
    // An owning pointer, since the table has to survive from SetUp into the test body.
    std::shared_ptr<WeaponSoundSettings> sounds;
};

TEST_F(WeaponSoundTest, TheSoundIsFoundByWeaponElementAndTile) {
    struct Case {
        // Plain integers, so a case can also hold values outside the enum, such as 5 and -1, and
        // cast them at the call.
        int weapon;
        int element;
        int tile;
        const char* expected;  // null: no sound
    };
    const Case cases[] = {
        {0, 0, 0, "sword/0/scale"},
        {1, 1, 1, "bow/1/core"},
        {2, 2, 2, "hammer/2/barrier"},  // the hammer is weapon type 2, declared after the dagger
        {3, 3, 0, "dagger/3/scale"},
        {4, 0, 1, "spellbook/0/core"},
        {5, 0, 0, nullptr},
        {-1, 0, 0, nullptr},
        {0, 4, 0, nullptr},
        {0, -1, 0, nullptr},
        {0, 0, 3, nullptr},
        {0, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << ", element " << c.element << ", tile " << c.tile);
        // A miss must give a null string, not an empty one, and an index just past either end must
        // not fall back to a neighbouring entry.
        String sound = sounds->GetSound(static_cast<WeaponType>(c.weapon), c.element, c.tile);
        if (c.expected)
            EXPECT_EQ(sound, c.expected);
        else
            EXPECT_TRUE(sound.IsNull());
    }
}

// Breaks the chain at the weapon, then at one element, and checks that the sword's other elements
// still answer. The static helpers accept null themselves and pass it on.
TEST_F(WeaponSoundTest, AMissingEntryAtAnyStepGivesNull) {
    sounds->bowImpact = nullptr;
    EXPECT_TRUE(sounds->GetSound(WeaponType::Bow, 0, 0).IsNull());
    sounds->swordImpact->element2 = nullptr;
    EXPECT_TRUE(sounds->GetSound(WeaponType::Sword, 2, 0).IsNull());
    EXPECT_EQ(sounds->GetSound(WeaponType::Sword, 1, 0), "sword/1/scale");
    EXPECT_FALSE(WeaponSoundSettings::GetElement(nullptr, 0));
    EXPECT_TRUE(WeaponSoundSettings::GetTileSound(nullptr, 0).IsNull());
}

TEST_F(SettingsTest, AVariableShowsItsChangeAgainstItsBase) {
    Testing::AddAllSettingsAssets();
    Ref<VisualSettings> visuals = VisualSettings::I();
    // The visual settings are cached, so GetDisplayString sees these edits. A channel of 0.5
    // becomes 127.5 of 255 and is shown rounded up, as 80 in hex.
    visuals->varPositiveColor = Engine::Color(0.0f, 1.0f, 0.5f, 1.0f);
    visuals->varNegativeColor = Engine::Color(1.0f, 0.0f, 0.0f, 0.5f);

    // A single number sets both value and base, so the variable counts as unchanged and gets no
    // colour tag.
    Variable plain = 3;
    EXPECT_EQ(plain.value, 3);
    EXPECT_EQ(plain.baseValue, 3);
    EXPECT_EQ(static_cast<int32_t>(Variable(7, 2)), 7);

    EXPECT_EQ(plain.GetDisplayString(), "3");
    EXPECT_EQ(Variable(5, 3).GetDisplayString(), "<color=#00FF80>5</color>");
    EXPECT_EQ(Variable(-1, 3).GetDisplayString(), "<color=#FF0000>-1</color>") << "six digits, no alpha";
}

// The catalogue is empty here. An unchanged value is shown without asking for the settings, while
// 5 against a base of 3 needs a colour and throws.
TEST_F(SettingsTest, AChangedVariableNeedsTheVisualSettings) {
    EXPECT_EQ(Variable(4).GetDisplayString(), "4");
    EXPECT_THROW(Variable(5, 3).GetDisplayString(), Engine::NullReferenceException);
}

} // namespace
} // namespace FightTests
