// Loot thrown out of an impact, a dagger lodged in the part it hit, and the
// spellbook shuffle that needs a spellbook.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/ability/ScavengeEffect.h"
#include "game/battle/ability/ShuffleSpellbookEffect.h"
#include "game/battle/ability/StickToPartEffect.h"
#include "game/battle/avatar/DaggerItem.h"
#include "game/battle/avatar/Pickup.h"
#include "support/LogCapture.h"
#include "ShotEffectsFixture.h"

namespace ShotEffectTests {
namespace {

// A pickup that nothing collects.
class Loot : public DM::Pickup {
public:
    Task<> OnPickup(Ref<Entity>) override { return Engine::CompletedTask(); }
};

TEST_F(ShotEffectTest, ScavengedLootLandsBetweenItsDistancesFromTheImpact) {
    Ref<DM::ScavengeEffect> effect = Add<DM::ScavengeEffect>();
    Ready();
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset<Loot>("Loot");
    // The list keeps a shared owner of the prefab beyond this block, while the effect is handed a
    // Ref.
    prefabs.push_back(prefab);
    effect->pickupPrefab = Ref<GameObject>(prefab);
    // Both ends of the range count as valid results, as the checks for at least 2 and at most 4
    // show.
    effect->pickupCount = Kelmo::IntRange(2, 4);
    // A fixed seed makes the count and the throws the same on every run, so a failure can be
    // repeated.
    Engine::Random::InitState(11);

    Ref<DM::Projectile> shot = MakeShot();
    auto impact = MakeImpact(shot, {});
    impact->pos = Vector2(300, -100);
    ASSERT_TRUE(effect->OnProjectileImpact(shot, impact, nullptr).IsCompletedSuccessfully());
    Step(240);  // the throws land
    // The search is by type and covers the whole scene. An object left at the origin would be
    // about 316 units from the impact at (300, -100) and would break the upper bound of 200.
    std::vector<Ref<Loot>> thrown = Engine::Object::FindObjectsOfType<Loot>();
    EXPECT_GE(thrown.size(), 2u);
    EXPECT_LE(thrown.size(), 4u);
    for (const Ref<Loot>& loot : thrown) {
        const float distance = (Vector2(loot->transform()->position()) - impact->pos).magnitude();
        // The small tolerance absorbs float rounding at the ends of the 100 to 200 band.
        EXPECT_GE(distance, 100.0f - 1e-2f);
        EXPECT_LE(distance, 200.0f + 1e-2f);
    }

    // The pierce handler is used this time, so the need for a prefab is shown on a second path
    // with an otherwise valid shot and impact.
    effect->pickupPrefab = Ref<GameObject>();
    EXPECT_TRUE(effect->OnProjectilePierce(shot, impact, nullptr).IsFaulted());
}

TEST_F(ShotEffectTest, TheShuffleFailsOnAnAvatarWithoutASpellbook) {
    Ref<DM::ShuffleSpellbookEffect> effect = Add<DM::ShuffleSpellbookEffect>();
    Ready();
    Task<> shuffled = effect->OnAbilityStart();
    ASSERT_TRUE(shuffled.IsFaulted());
    // The failed cast is stored in the task and comes out only when Result() is read, which is why
    // the call above needs no guard.
    EXPECT_THROW(shuffled.Result(), Engine::InvalidCastException);
}

// The dagger's object carries an entity, a projectile double and the dagger item together, so
// Attach can get from the projectile it is given to the item. Every attach event is noted in
// attachedTo, which lets a test check both the target and that nothing was raised.
class StickTest : public BeastEffectTest {
protected:
    void SetUp() override {
        BeastEffectTest::SetUp();
        Ref<GameObject> go = GameObject::New<Entity, Testing::ProjectileDouble, DM::DaggerItem>("Dagger");
        dagger = go->GetComponent<Testing::ProjectileDouble>();
        item = go->GetComponent<DM::DaggerItem>();
        item->onAttached->Add(DM::DaggerItem::EntityEvent::SyncHandler::Bind(
            this, [this](Ref<Entity> entity) { attachedTo.push_back(entity); }));
    }
    std::shared_ptr<ImpactRecord> Hit(std::initializer_list<Ref<Entity>> hits) {
        auto impact = MakeImpact(dagger, hits);
        // The point is away from the origin, so a dagger moved to the hit point can be told from
        // one that was left where it was.
        impact->pos = Vector2(40, 15);
        return impact;
    }
    Ref<Testing::ProjectileDouble> dagger;
    Ref<DM::DaggerItem> item;
    std::vector<Ref<Entity>> attachedTo;
};

TEST_F(StickTest, TheDaggerLodgesInTheFirstLivePartItMet) {
    auto dead = Tile("Dead"), first = Tile("First"), second = Tile("Second");
    Task<> died = EntityOf(dead)->Die({}, false, false, true, nullptr);
    // Dying is a task that may take frames. It has to finish before Attach runs, or the part could
    // still count as alive.
    StepUntil([&] { return died.IsCompleted(); }, 100);

    // The order of the hits matters: the dead part is passed over, the first live one is taken and
    // the second live one is ignored.
    DM::StickToPartEffect::Attach(dagger, Hit({EntityOf(dead), EntityOf(first), EntityOf(second)}));
    EXPECT_EQ(dagger->transform()->parent(), first->transform());
    EXPECT_EQ(Vector2(dagger->transform()->position()), Vector2(40, 15));
    EXPECT_EQ(item->attachedEntity, EntityOf(first));
    EXPECT_EQ(attachedTo, std::vector<Ref<Entity>>{EntityOf(first)});
}

TEST_F(StickTest, NoLivePartLeavesTheDaggerAndAShotWithoutADaggerItemIsLogged) {
    auto dead = Tile("Dead");
    Task<> died = EntityOf(dead)->Die({}, false, false, true, nullptr);
    StepUntil([&] { return died.IsCompleted(); }, 100);
    // The dagger is parked away from (40, 15), so any move made by the two calls below would show.
    dagger->transform()->position(Vector3(1, 2, 0));
    DM::StickToPartEffect::Attach(dagger, Hit({}));
    DM::StickToPartEffect::Attach(dagger, Hit({EntityOf(dead)}));
    EXPECT_EQ(dagger->transform()->parent(), nullptr);
    EXPECT_EQ(Vector2(dagger->transform()->position()), Vector2(1, 2));
    EXPECT_TRUE(attachedTo.empty());

    Ref<DM::Projectile> plain = MakeShot("Plain");
    auto part = Tile("Part");
    // The capture starts just before the call, so its count covers this one Attach.
    Testing::LogCapture log;
    DM::StickToPartEffect::Attach(plain, MakeImpact(plain, {EntityOf(part)}));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_EQ(plain->transform()->parent(), part->transform()) << "it stays parented";
}

} // namespace
} // namespace ShotEffectTests
