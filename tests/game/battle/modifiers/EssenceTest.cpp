// Essences on a small beast: which parts acid and fire may mark, the stymied
// avatar, the explosive and arcane rules one entity after another, and the
// scorched effect's regrowth vetoes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/battle/avatar/AcidEssence.h"
#include "game/battle/avatar/AcidEssenceModifier.h"
#include "game/battle/avatar/ArcaneEssence.h"
#include "game/battle/avatar/ExplosiveEssence.h"
#include "game/battle/avatar/FireEssence.h"
#include "game/battle/avatar/ScorchedEssenceEffect.h"
#include "game/battle/avatar/StymiedStatus.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "ModifierFixture.h"

namespace ModifierTests {
namespace {

using DM::AcidEssenceModifier;
using DM::Essence;
using DM::ScorchedEssenceEffect;
using EntityList = Essence::EntityList;

// Runs essences against parts of the small beast and checks what they leave behind. Helpers build
// an acid or fire essence with a modifier prefab of its own, wrap entities in the list that
// OnAoeOverlap takes, and kill a part. Tests then either run the returned task to its end, or hold
// it and step frames to look at the state between two pauses. Parts start with 5 health and are
// linked heart-s1-s2-s3, so the expected health and neighbours follow from that layout.
class EssenceTest : public ModifierTest {
public:
    // A modifier prefab of kind M with its overlay mesh (and burst pool).
    template <class M>
    Ref<M> Prefab(const char* name) {
        std::shared_ptr<GameObject> asset = GameObject::NewAsset(name);
        Ref<M> modifier = asset->AddComponent<M>();
        modifier->meshGenerator = asset->AddComponent<DM::MeshGenerator>();
        // Compiled in just for kinds that have a burnParticlesPool field, so one template serves
        // both essences; such a kind must have stopRegrowthSound too, as that is not tested for
        // here.
        if constexpr (requires { modifier->burnParticlesPool; }) {
            modifier->burnParticlesPool = pool;
            modifier->stopRegrowthSound = "event:/tile/stop-regrow";
        }
        // The fixture shares ownership of the asset, so it outlives this function's local pointer
        // and the Ref handed back stays usable during the test.
        assets.push_back(asset);
        return modifier;
    }
    Ref<DM::AcidEssence> Acid() {
        Ref<DM::AcidEssence> essence = GameObject::New("Acid")->AddComponent<DM::AcidEssence>();
        essence->modifierPrefab = Prefab<AcidEssenceModifier>("AcidTile");
        return essence;
    }
    Ref<DM::FireEssence> Fire() {
        Ref<DM::FireEssence> essence = GameObject::New("Fire")->AddComponent<DM::FireEssence>();
        essence->modifierPrefab = Prefab<ScorchedEssenceEffect>("Scorch");
        return essence;
    }
    static std::shared_ptr<EntityList> List(std::initializer_list<Ref<Entity>> entities) {
        auto list = std::make_shared<EntityList>();
        for (const Ref<Entity>& e : entities) list->Add(e);
        return list;
    }
    void Kill(const Ref<BeastBreakable>& part) { ASSERT_TRUE(Run(part->entity()->Die({}, false, false, true, nullptr))); }

    std::vector<std::shared_ptr<GameObject>> assets;
};

// ---------------------------------------------------------------------------
// Acid and fire: eligibility

TEST_F(EssenceTest, AcidAndFireMarkOnlyLivingBreakableNonCorePartsWithoutTheirKind) {
    struct Case {
        const char* name;
        std::function<Ref<Essence>(EssenceTest&)> make;
        std::function<bool(const Ref<BeastBreakable>&)> holds;
        std::function<Ref<DM::TileModifier>(Ref<Essence>)> prefab;
    };
    const std::vector<Case> cases{
        {"acid", [](EssenceTest& t) -> Ref<Essence> { return t.Acid(); }, Holds<AcidEssenceModifier>,
         [](Ref<Essence> e) -> Ref<DM::TileModifier> { return e.As<DM::AcidEssence>()->modifierPrefab; }},
        {"fire", [](EssenceTest& t) -> Ref<Essence> { return t.Fire(); }, Holds<ScorchedEssenceEffect>,
         [](Ref<Essence> e) -> Ref<DM::TileModifier> { return e.As<DM::FireEssence>()->modifierPrefab; }},
    };
    Kill(s2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Essence> essence = c.make(*this);
        // A copy of the essence's own prefab has the very modifier type the essence would place,
        // which makes s1 count as already marked.
        Ref<DM::TileModifier> first = Engine::Object::Instantiate(c.prefab(essence));
        s1->AddTileModifier(first);

        // The list mixes one part already marked, one dead part, the core, the avatar, which is no
        // beast part, and s3, the one entity that should gain a mark.
        ASSERT_TRUE(Run(essence->OnAoeOverlap(
            List({s1->entity(), s2->entity(), heart->entity(), avatar->entity(), s3->entity()}))));

        EXPECT_TRUE(c.holds(s1));
        Ref<DM::TileModifier> held;
        s1->tileModifiers.TryGetValue(std::type_index(typeid(*first)), held);
        EXPECT_EQ(held, first);  // the earlier one stays, no second
        EXPECT_FALSE(c.holds(s2));     // dead
        EXPECT_FALSE(c.holds(heart));  // a core
        EXPECT_TRUE(c.holds(s3));
    }
    // Acid and fire side by side on the same parts.
    EXPECT_EQ(s1->tileModifierCount(), 2);
    EXPECT_EQ(s3->tileModifierCount(), 2);
}

TEST_F(EssenceTest, AStymiedAvatarAppliesNothingEvenWithAnArea) {
    Ref<DM::AcidEssence> essence = Acid();
    std::shared_ptr<GameObject> blast = GameObject::NewAsset("Blast");
    // With an area prefab set, the essence has something to spawn, so the empty search below shows
    // that the status stopped it.
    essence->aoePrefab = blast->AddComponent<DM::AreaOfEffect>();
    avatar->SetEssence(essence);
    std::shared_ptr<GameObject> stymied = GameObject::NewAsset("Stymied");
    avatar->AddStatusEffect(stymied->AddComponent<DM::StymiedStatus>(), 1);

    ASSERT_TRUE(Run(essence->Apply(avatar->projectile(), ImpactOn(s3))));
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<DM::AreaOfEffect>().empty());
    EXPECT_EQ(s3->tileModifierCount(), 0);

    // Without the status and the area, the impact's own list is used.
    avatar->RemoveStatusEffect(avatar->GetStatusEffectOfType<DM::StymiedStatus>());
    essence->aoePrefab = nullptr;
    ASSERT_TRUE(Run(essence->Apply(avatar->projectile(), ImpactOn(s3))));
    EXPECT_TRUE(Holds<AcidEssenceModifier>(s3));
}

// ---------------------------------------------------------------------------
// Explosive and arcane: one entity after another, with pauses

TEST_F(EssenceTest, ExplosiveDamagesEachEntityInTurnAndPausesAlsoAfterNothing) {
    Ref<DM::ExplosiveEssence> essence = GameObject::New("Boom")->AddComponent<DM::ExplosiveEssence>();
    essence->damage = 2;
    essence->hitPause = 0.25f;
    avatar->SetEssence(essence);

    Task<> empty = essence->OnAoeOverlap(List({}));
    EXPECT_FALSE(empty.IsCompleted());
    // 0.25 s of pause takes 15 frames, which is 60 frames a second; the pause comes although there
    // was nothing to hit.
    EXPECT_EQ(Finish(empty), 15);

    std::vector<std::string> order;
    for (const Ref<BeastBreakable>& part : {Ref<BeastBreakable>(s1), Ref<BeastBreakable>(s2)}) {
        // The handler notes the target at the moment of damage, so the vector shows the real
        // sequence; order is captured by reference and has to stay alive while the parts can still
        // be damaged.
        part->entity()->onDamaged->Add(Entity::DamageEvent::SyncHandler::Bind(
            part.get(), [&order](std::shared_ptr<DM::DamageRecord> r) {
                order.push_back(r->target->name().str() + " by " + r->attacker->damageDealerName().str());
            }));
    }
    // s2 is listed before s1, the reverse of how the beast was built, so a result in tile order
    // would fail the check.
    ASSERT_TRUE(Run(essence->OnAoeOverlap(List({s2->entity(), s1->entity()}))));
    EXPECT_EQ(order, (std::vector<std::string>{"S2 by Avatar", "S1 by Avatar"}));
    EXPECT_EQ(Health(s1), 3);
    EXPECT_EQ(Health(s2), 3);
}

TEST_F(EssenceTest, ArcaneShattersGlyphScalesOnlyOneAfterAnother) {
    std::shared_ptr<GameObject> sparks = GameObject::NewAsset("Sparks");
    sparks->AddComponent<Engine::ParticleSystem>();
    Ref<DM::ArcaneEssence> essence = GameObject::New("Arcane")->AddComponent<DM::ArcaneEssence>();
    essence->particlesPrefab = Ref<GameObject>(sparks);
    essence->hitPause = 0.1f;
    avatar->SetEssence(essence);
    // s2 is left without a glyph and heart gets one though it is a core, so the list holds both
    // ways of not qualifying.
    for (const Ref<BeastBreakable>& part : {Ref<BeastBreakable>(heart), Ref<BeastBreakable>(s1), Ref<BeastBreakable>(s3)})
        part->gameObject()->AddComponent<DM::GlyphTile>();

    Task<> shattering = essence->OnAoeOverlap(List({heart->entity(), s1->entity(), s2->entity(), s3->entity()}));
    // Checked before a single frame has passed: the first shatter happens within the call itself,
    // and the pause follows it.
    EXPECT_FALSE(Alive(s1));
    EXPECT_TRUE(Alive(s3));  // waits for the first scale's pause
    // 3 frames are 0.05 s at 60 frames a second, half of the 0.1 s pause, so s3 must still stand.
    Step(3);
    EXPECT_TRUE(Alive(s3));
    Finish(shattering);
    ASSERT_FALSE(shattering.IsFaulted());
    EXPECT_FALSE(Alive(s3));
    EXPECT_TRUE(Alive(heart));  // a glyph tile that is no scale
    EXPECT_TRUE(Alive(s2));     // a scale without a glyph
    // Removed components go at the end of the frame, so the glyph on s1 is looked for after one
    // more step.
    Step();
    EXPECT_FALSE(s1->GetComponent<DM::GlyphTile>());
    EXPECT_TRUE(heart->GetComponent<DM::GlyphTile>());
    const std::vector<std::string> stamps = Stamps();
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[0], "Shattered!|1.000000,0.000000,1.000000");
}

// ---------------------------------------------------------------------------
// Scorched parts and regrowth

TEST_F(EssenceTest, AScorchedPartKeepsItsNeighboursFromRegrowingUntilItDies) {
    Ref<DM::FireEssence> essence = Fire();
    Kill(s1);
    ASSERT_TRUE(Run(essence->OnAoeOverlap(List({s2->entity()}))));
    ASSERT_TRUE(Holds<ScorchedEssenceEffect>(s2));
    EXPECT_EQ(Bursts(), 1);

    Task<bool> asked = s1->TryRegrow();
    // Finish gives the frames taken: the answer waits 0.125 s, which at 60 frames a second is 7.5
    // frames, rounded up to 8.
    EXPECT_GE(Finish(asked), 8);
    EXPECT_FALSE(asked.Result());
    EXPECT_EQ(StopSounds(), 1);
    EXPECT_EQ(Bursts(), 2);

    Kill(s2);
    EXPECT_FALSE(Holds<ScorchedEssenceEffect>(s2));
    // Gives the removed modifier the end of the frame to stop; until then it can still react, and
    // so could still veto s1.
    Step();
    Task<bool> again = s1->TryRegrow();
    Finish(again);
    EXPECT_TRUE(again.Result());
}

TEST_F(EssenceTest, ScorchedPartsOutliveTheEssenceThatMadeThem) {
    Ref<DM::FireEssence> essence = Fire();
    avatar->SetEssence(essence);
    ASSERT_TRUE(Run(essence->OnAoeOverlap(List({s2->entity()}))));
    // Taking the essence off the avatar leads to its destruction, which the emptied Ref shows one
    // frame later, while the mark on s2 stays.
    avatar->SetEssence({});
    Step();
    EXPECT_FALSE(essence);
    EXPECT_TRUE(Holds<ScorchedEssenceEffect>(s2));
}

} // namespace
} // namespace ModifierTests
