// The authored ability and equipment content: every asset of the catalogue
// loads as its type, carries its own address, and the weapon pieces fill and
// answer their slots.
#include <gtest/gtest.h>


#include "DataTestSupport.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SnailCharmData.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"
#include "kelmo/addressables/AddressableScriptableObject.h"
#include "support/ContentDir.h"

namespace DataTests {
namespace {

using namespace DM;
using Engine::Addressables;
using Engine::AssetDatabase;
using Engine::AsyncOperationStatus;
using Engine::Ref;
using Engine::String;

// Loads the game's own content through the asset system, by label and by key, and tries the pieces
// out in an AvatarEquipmentData. ContentRoot supplies the directory that SetUp gives to
// AssetDatabase. That database is static state shared between tests, so the fixture clears it
// before and after each one. A load is asynchronous: it is started, Step lets it finish, and after
// that its status and result are read.
String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

class ContentSetTest : public DataTest {
protected:
    // Clearing comes first, so that an asset found later cannot be a leftover of an earlier test.
    void SetUp() override {
        AssetDatabase::Clear();
        DataTest::SetUp();
        AssetDatabase::SetContentRoot(ContentRoot());
    }
    // Runs in the reverse order of SetUp: the base fixture finishes while the database is still
    // filled.
    void TearDown() override {
        DataTest::TearDown();
        AssetDatabase::Clear();
    }

    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Addressables::LoadAssetAsync<T>(key);
        Step();
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one. After a failure here the test goes on with whatever Result gives.
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }
};

TEST_F(ContentSetTest, EveryAssetLoadsAsItsTypeAndCarriesItsAddress) {
    auto all = Addressables::LoadAssetsAsync<Engine::Object>("ability");
    Step();
    ASSERT_EQ(all.Status(), AsyncOperationStatus::Succeeded);
    // The count is a lower bound: new abilities may be added freely, but a label that matches too
    // few assets fails.
    EXPECT_GE(all.Result().size(), 5u);
    for (const auto& ability : all.Result()) {
        // As gives null for an asset of another class, which the next check reports by name.
        auto data = ability.As<AbilityData>();
        ASSERT_TRUE(data) << ability->name();
        EXPECT_TRUE(data->GetStepsVariable()) << ability->name();
        EXPECT_FALSE(String::IsNullOrEmpty(data->GetDisplayName(false)));
    }

    // Counts over both labels together, so an asset that carried both would count twice.
    int addressables = 0;
    for (const char* label : {"equipment", "snail"}) {
        auto assets = Addressables::LoadAssetsAsync<Engine::Object>(label);
        Step();
        ASSERT_EQ(assets.Status(), AsyncOperationStatus::Succeeded) << label;
        for (const auto& asset : assets.Result()) {
            auto addressable = asset.As<Kelmo::AddressableScriptableObject>();
            ASSERT_TRUE(addressable) << asset->name();
            ASSERT_NE(AssetDatabase::FindEntry(addressable->address()), nullptr) << asset->name();
            // Compares the addresses of the type objects: the type in the catalogue must be
            // exactly the asset's class, and a base class would not do.
            EXPECT_EQ(AssetDatabase::FindEntry(addressable->address())->Type(), &asset->GetType()) << asset->name();
            ++addressables;
        }
    }
    EXPECT_GE(addressables, 19);
}

TEST_F(ContentSetTest, EachWeaponTypeHasItsKitPartsAndComponent) {
    AvatarEquipmentData gear;
    auto bowKit = Load<BowKit>("Equipment/Bow/HuntersBow");
    auto bowPart = Load<BowPart>("Equipment/Bow/WeightedString");
    auto bowComponent = Load<BowComponent>("Equipment/Bow/BarbedArrows");
    gear.EquipWeapon(bowKit, 0);
    gear.EquipWeapon(bowPart, 0);
    // Third plus index 1 is slot 3, so the component takes one of the part's two slots and all
    // three pieces stay listed.
    gear.EquipWeapon(bowComponent, 1);
    EXPECT_EQ(*gear.GetEquippedWeapons(WeaponType::Bow), (std::vector<Ref<Weapon>>{bowKit, bowPart, bowComponent}));
    EXPECT_EQ(gear.GetEquippedWeaponAbility(WeaponType::Bow, BowComponentType::Third, 1), bowComponent->ability);
    EXPECT_EQ(bowKit->GetUpgradedAbility(), bowKit->slot0Ability);

    auto hammerHead = Load<HammerPart>("Equipment/Hammer/IronHead");
    auto hammerHaft = Load<HammerPart>("Equipment/Hammer/LongHaft");
    // The haft is tried against a head it goes with and a cap it does not, so a ConflictsWith with
    // a fixed answer would fail.
    EXPECT_FALSE(hammerHead->ConflictsWith(hammerHaft));
    EXPECT_TRUE(Load<HammerComponent>("Equipment/Hammer/SpikedCap")->ConflictsWith(hammerHaft));
    EXPECT_TRUE(Load<HammerKit>("Equipment/Hammer/StoneMaul"));

    auto blade = Load<SwordShieldPart>("Equipment/Sword/BroadBlade");
    auto shield = Load<SwordShieldPart>("Equipment/Sword/TowerShield");
    auto pommel = Load<SwordShieldComponent>("Equipment/Sword/GildedPommel");
    EXPECT_TRUE(blade->ConflictsWith(pommel));
    EXPECT_FALSE(shield->ConflictsWith(pommel));
    EXPECT_TRUE(Load<SwordShieldKit>("Equipment/Sword/KnightsSet"));

    EXPECT_TRUE(Load<DaggerKit>("Equipment/Dagger/TwinFangs"));
    EXPECT_TRUE(Load<DaggerComponent>("Equipment/Dagger/SerratedEdge"));

    auto tome = Load<SpellbookKit>("Equipment/Spellbook/ApprenticeTome");
    EXPECT_EQ(tome->abilities.size(), 6u);
    gear.EquipWeapon(tome, 0);
    gear.EquipWeapon(Load<SpellbookComponent>("Equipment/Spellbook/EmberPage"), 2);
    // The page in slot 2 splits the tome's slots into two groups, and the tome still counts once.
    EXPECT_EQ(gear.GetEquippedWeapons(WeaponType::Spellbook)->size(), 2u);
}

TEST_F(ContentSetTest, TheArmourSetCarriesTwoCharms) {
    AvatarEquipmentData gear;
    auto armor = Load<ArmorSetData>("Equipment/Armor/HideArmor");
    // The armour must come first, since charms equipped without it are ignored. With fewer than
    // two slots in the asset, the second charm would be dropped and the count would be too low.
    gear.EquipArmor(armor);
    gear.EquipSnail(Load<SnailCharmData>("Equipment/Snails/EmberSnail"));
    gear.EquipSnail(Load<SnailCharmData>("Equipment/Snails/MossSnail"));
    EXPECT_EQ(gear.equippedSnails().Count(), 2);
}

} // namespace
} // namespace DataTests
