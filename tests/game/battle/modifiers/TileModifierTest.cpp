// Tile modifiers on a small beast: the bonus kinds against impacts, the
// explosive and cracked kinds against attacks, deaths that take modifiers
// away, the stunted and acid kinds around regrowth, copies on a redirect
// part, removal at the end of the frame, and the HUD list of kinds.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/AcidEssenceModifier.h"
#include "game/battle/avatar/BaseBonusModifier.h"
#include "game/battle/avatar/CrackedModifier.h"
#include "game/battle/avatar/ExplosiveModifier.h"
#include "game/battle/avatar/StuntedModifier.h"
#include "game/battle/avatar/TileModifierListView.h"
#include "game/battle/avatar/TileModifierView.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "support/LogCapture.h"
#include "ModifierFixture.h"

namespace ModifierTests {
namespace {

using DM::AcidEssenceModifier;
using DM::CrackedModifier;
using DM::ExplosiveModifier;
using DM::StuntedModifier;

// Puts modifiers on parts of a small linked beast, drives them through impacts, damage, deaths and
// regrowth, and reads the results from health, stamps, sounds, bursts and the tile's material.
// Modifiers are as a rule configured first and attached afterwards, because attaching starts them.
// Removal has two stages that several tests lean on: the part forgets a modifier at once, while
// the object itself lasts until the frame ends, so a Step() stands between a removal and a check
// that a Ref has gone empty. The two functions here build the expected stamp texts.
std::string Yellow(const std::string& text) { return text + "|1.000000,0.921569,0.015686"; }
// Same form as Stamps() in the fixture, text|r,g,b with the six decimals of std::to_string: "+10
// Charge" becomes "+10 Charge|0.000000,1.000000,1.000000".
std::string Cyan(const std::string& text) { return text + "|0.000000,1.000000,1.000000"; }

class TileModifierTest : public ModifierTest {
public:
    Ref<Engine::Material> Face(const Ref<BeastBreakable>& part) {
        return part->tile()->innerTile->meshRenderer()->sharedMaterial();
    }
    Ref<Engine::Material> NewMaterial(const char* name) {
        materials.push_back(Engine::Material::New(Engine::Shader::Find("Standard")));
        materials.back()->name(name);
        return materials.back();
    }
    // An explosive tile whose blast reaches the part's direct neighbours.
    Ref<ExplosiveModifier> Explosive(const Ref<BeastBreakable>& part) {
        std::shared_ptr<GameObject> blast = GameObject::NewAsset("Blast");
        Ref<DM::AreaOfEffect> area = blast->AddComponent<DM::AreaOfEffect>();
        Ref<Engine::CircleCollider2D> shape = blast->AddComponent<Engine::CircleCollider2D>();
        // 120 reaches the direct neighbours but not a part two links away, as the first explosive
        // test shows by s3 keeping its 5 health.
        shape->radius(120.0f);
        area->overlapCollider = shape;
        assets.push_back(blast);
        Ref<ExplosiveModifier> explosive = Make<ExplosiveModifier>("Explosive");
        explosive->aoePrefab = area;
        part->AddTileModifier(explosive);
        return explosive;
    }
    // Counts areas in the scene. The Blast assets hold one too, but tests expect 0 while those
    // exist, so assets are left out.
    int Areas() const { return static_cast<int>(Engine::Object::FindObjectsOfType<DM::AreaOfEffect>().size()); }

    // A breakable tile whose entity redirects to `target`; its Start subscribes it.
    Ref<BeastBreakable> RedirectPart(const Ref<BeastBreakable>& target) {
        Ref<GameObject> go = Testing::NewChild(bone, "Mirror");
        go->transform()->position(Vector3(0.0f, 300.0f, 0.0f));
        Ref<DM::RedirectEntity> redirect = go->AddComponent<DM::RedirectEntity>();
        // The target is in place before the breakable part exists, and its Start runs in the Step
        // below; modifiers put on the target after this call are then copied to the mirror.
        redirect->targetEntity = target->entity();
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f;
        Testing::BuildTile(go);
        Ref<BeastBreakable> part = go->AddComponent<BeastBreakable>();
        part->tile()->innerTile->meshRenderer()->sharedMaterial(faceMaterial);
        Step();
        return part;
    }
    // Looks up the exact type M, so asking for a base kind finds nothing even if a derived one is
    // there. Gives an empty Ref when the part has none.
    template <class M>
    static Ref<M> HeldBy(const Ref<BeastBreakable>& part) {
        Ref<DM::TileModifier> held;
        part->tileModifiers.TryGetValue(std::type_index(typeid(M)), held);
        return held.As<M>();
    }

    // Shared pointers that keep the test's materials and blast prefabs alive, since the tests hold
    // them through Refs.
    std::vector<std::shared_ptr<Engine::Material>> materials;
    std::vector<std::shared_ptr<GameObject>> assets;
};

// ---------------------------------------------------------------------------
// Bonus tiles against impacts

TEST_F(TileModifierTest, ABonusTilePaysOnceOnItsFirstImpactAndGivesTheTileItsFaceBack) {
    struct Case {
        const char* name;
        std::function<void(TileModifierTest&)> put;
        std::function<std::shared_ptr<DM::Resource>(DM::Avatar&)> resource;
        int gain;
        std::string stamp;
    };
    const std::vector<Case> cases{
        {"action", [](TileModifierTest& t) { t.Put<DM::BonusActionModifier>(t.s1, "Bonus"); },
         [](DM::Avatar& a) { return a.actions(); }, 1, Yellow("+1 Action")},
        {"ammo", [](TileModifierTest& t) { t.Put<DM::BonusAmmoModifier>(t.s1, "Bonus"); },
         [](DM::Avatar& a) { return a.ammo(); }, 3, Yellow("+3 Ammo")},
        {"charge", [](TileModifierTest& t) { t.Put<DM::BonusChargeModifier>(t.s1, "Bonus"); },
         [](DM::Avatar& a) { return a.charge(); }, 10, Cyan("+10 Charge")},
    };
    Ref<Engine::Material> shine = NewMaterial("Shine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.put(*this);
        // HeldBy matches the exact type, so the three kinds are tried in turn until one is found;
        // a lookup for another kind gives an empty Ref.
        Ref<DM::BaseBonusModifier> bonus = HeldBy<DM::BonusActionModifier>(s1);
        if (!bonus) bonus = HeldBy<DM::BonusAmmoModifier>(s1);
        if (!bonus) bonus = HeldBy<DM::BonusChargeModifier>(s1);
        ASSERT_TRUE(bonus);
        // The material is set before start-up in real prefabs; here the
        // first start used none, so put it on again.
        s1->tile()->OverrideMaterial(shine);
        bonus->material = shine;
        // Taken afresh in each round, as the avatar and its stamps carry over from one kind to the
        // next.
        const int before = c.resource(*avatar)->amount();
        const size_t stampsBefore = Stamps().size();

        ASSERT_TRUE(Run(s1->entity()->Impact(ImpactOn(s1))));
        // The second impact meets a used bonus and must pay nothing, which the gain and the single
        // new stamp confirm.
        ASSERT_TRUE(Run(s1->entity()->Impact(ImpactOn(s1))));
        Step();

        EXPECT_EQ(c.resource(*avatar)->amount(), before + c.gain);
        EXPECT_EQ(s1->tileModifierCount(), 0);
        EXPECT_FALSE(bonus);
        EXPECT_EQ(Face(s1), Ref<Engine::Material>(faceMaterial));
        ASSERT_EQ(Stamps().size(), stampsBefore + 1);  // one payment for two impacts
        EXPECT_EQ(Stamps().back(), c.stamp);
    }
}

TEST_F(TileModifierTest, ABonusTileShowsItsMaterialWhileItStays) {
    Ref<Engine::Material> shine = NewMaterial("Shine");
    Ref<DM::BonusAmmoModifier> bonus = Make<DM::BonusAmmoModifier>("Bonus");
    // Set before attaching, so the start-up of the modifier already puts it on the tile.
    bonus->material = shine;
    s1->AddTileModifier(bonus);
    EXPECT_EQ(Face(s1)->name(), "Shine");
    ASSERT_TRUE(Hit(s1, 1));  // damage without an impact uses nothing up
    EXPECT_TRUE(Holds<DM::BonusAmmoModifier>(s1));
}

// ---------------------------------------------------------------------------
// Explosive and cracked tiles against attacks

TEST_F(TileModifierTest, AnExplosiveTileAttackedByAProjectileBurstsOverItsNeighboursAndGoes) {
    Explosive(s1);
    // Passing an impact is what marks this as a projectile's attack; a hit without one leaves the
    // tile unburst in the next test.
    ASSERT_TRUE(Hit(s1, 2, ImpactOn(s1)));
    Step();
    // 5 - 1 from the blast - 2 from the hit = 2; the neighbours lose just the 1.
    EXPECT_EQ(Health(s1), 2);  // its own blast, then the hit
    EXPECT_EQ(Health(heart), 4);
    EXPECT_EQ(Health(s2), 4);
    EXPECT_EQ(Health(s3), 5);  // out of reach
    EXPECT_FALSE(Holds<ExplosiveModifier>(s1));
    EXPECT_EQ(Areas(), 0);
}

TEST_F(TileModifierTest, AnExplosiveTileOnlyTouchedOrHitWithoutAnImpactDoesNotBurst) {
    Ref<ExplosiveModifier> touched = Explosive(s1);
    // An impact alone uses the modifier up without a burst, so it is gone while its neighbours
    // keep their health.
    ASSERT_TRUE(Run(s1->entity()->Impact(ImpactOn(s1))));
    EXPECT_FALSE(Holds<ExplosiveModifier>(s1));

    Explosive(s3);
    ASSERT_TRUE(Hit(s3, 1));  // as from an area as it spawns, acid or another blast
    EXPECT_TRUE(Holds<ExplosiveModifier>(s3));
    Step();
    EXPECT_EQ(Health(s2), 5);
    EXPECT_EQ(Health(heart), 5);
    EXPECT_EQ(Areas(), 0);
}

TEST_F(TileModifierTest, ACrackedTileAddsItsBonusBeforeBlockForEveryAttackUntilItDies) {
    Ref<CrackedModifier> cracked = Make<CrackedModifier>("Cracked");
    cracked->bonusDamage = 2;
    s1->AddTileModifier(cracked);
    // A block of 2 tells the order apart: with the bonus first, 3 - 2 = 1 gets through and health
    // is 4; with the block first, the 1 would vanish and the bonus of 2 would leave 3.
    static_cast<void>(s1->entity()->block()->Gain(2));

    ASSERT_TRUE(Hit(s1, 1));  // 1 + 2 = 3, block takes 2
    EXPECT_EQ(Health(s1), 4);
    const std::vector<std::string> stamps = Stamps();
    EXPECT_NE(std::find(stamps.begin(), stamps.end(), Yellow("Cracked!")), stamps.end());
    ASSERT_TRUE(Hit(s1, 1));  // 3 straight through now
    EXPECT_EQ(Health(s1), 1);
    EXPECT_TRUE(Holds<CrackedModifier>(s1));

    // 1 health against 1 + 2 damage: the part dies, and its death takes the modifier off.
    ASSERT_TRUE(Hit(s1, 1));
    EXPECT_FALSE(Alive(s1));
    EXPECT_FALSE(Holds<CrackedModifier>(s1));
    Step();
    EXPECT_FALSE(cracked);
}

TEST_F(TileModifierTest, ARemovedModifierStillReactsUntilTheEndOfTheFrame) {
    Ref<CrackedModifier> cracked = Make<CrackedModifier>("Cracked");
    cracked->bonusDamage = 2;
    s1->AddTileModifier(cracked);
    s1->RemoveTileModifier(Ref<DM::TileModifier>(cracked));
    EXPECT_FALSE(Holds<CrackedModifier>(s1));
    ASSERT_TRUE(cracked);

    // Not awaited yet, so the next line looks at the health in the same frame: 5 - (1 + 2) = 2,
    // with the bonus of the modifier just removed.
    Task<std::shared_ptr<DM::DamageRecord>> same = s1->entity()->Damage(1, {}, nullptr, false, 0);
    EXPECT_EQ(Health(s1), 2);  // the attack was raised before the frame ended
    Finish(same);
    Step();
    EXPECT_FALSE(cracked);
    ASSERT_TRUE(Hit(s1, 1));
    EXPECT_EQ(Health(s1), 1);
}

// ---------------------------------------------------------------------------
// Regrowth: stunted and acid tiles

TEST_F(TileModifierTest, AStuntedTileVetoesItsBrokenNeighbourUntilItDies) {
    ASSERT_TRUE(Run(s1->entity()->Die({}, false, false, true, nullptr)));
    Put<StuntedModifier>(s2, "Stunted");
    EXPECT_EQ(Bursts(), 1);  // its own tile

    Task<bool> asked = s1->TryRegrow();
    const int frames = Finish(asked);
    EXPECT_FALSE(asked.Result());
    EXPECT_GE(frames, 8);  // 0.125 s before the answer
    EXPECT_EQ(Bursts(), 2);
    EXPECT_EQ(StopSounds(), 1);
    // Index 0 is the burst from attaching, index 1 the one from the veto; it stands on the part
    // that asked, not on the stunted tile.
    EXPECT_EQ(pool->active[1]->transform()->position(), Vector3(s1->tile()->GetCenter().x, s1->tile()->GetCenter().y, 0));

    ASSERT_TRUE(Run(s2->entity()->Die({}, false, false, true, nullptr)));
    EXPECT_FALSE(Holds<StuntedModifier>(s2));
    Step();
    Task<bool> again = s1->TryRegrow();
    Finish(again);
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(StopSounds(), 1);
}

TEST_F(TileModifierTest, TwoStuntedNeighboursBothBurstAndBothSound) {
    ASSERT_TRUE(Run(s2->entity()->Die({}, false, false, true, nullptr)));
    Put<StuntedModifier>(s1, "Stunted A");
    Put<StuntedModifier>(s3, "Stunted B");
    Task<bool> asked = s2->TryRegrow();
    Finish(asked);
    EXPECT_FALSE(asked.Result());
    // Both vetoes run to the end although one would settle the answer, hence 2 sounds.
    EXPECT_EQ(StopSounds(), 2);
    // 2 from attaching the pair plus 2 from their vetoes.
    EXPECT_EQ(Bursts(), 4);
}

TEST_F(TileModifierTest, TheBeastsRegrowthPhaseLeavesAScaleNextToAStuntedTileBroken) {
    manager->fullTurnCount(1);
    ASSERT_TRUE(Run(s3->entity()->Die({}, false, false, true, nullptr)));
    // s2 is the one neighbour of s3, at the end of the row, so its veto alone decides.
    Put<StuntedModifier>(s2, "Stunted");
    ASSERT_TRUE(Run(b->beast->RegrowParts()));
    EXPECT_FALSE(Alive(s3));
}

TEST_F(TileModifierTest, AcidBurnsItsPartAfterEveryRegrowthPhaseUntilItDies) {
    manager->fullTurnCount(1);
    Ref<AcidEssenceModifier> acid = Make<AcidEssenceModifier>("Acid");
    acid->damage = 2;
    acid->damageSound = "event:/tile/acid";
    s1->AddTileModifier(acid);

    // Each phase takes 2 after regrowth: 5 to 3, then 3 to 1.
    for (int expected : {3, 1}) {
        ASSERT_TRUE(Run(b->beast->RegrowParts()));
        EXPECT_EQ(Health(s1), expected);
    }
    // Raises the event directly, without a regrowth phase: 1 health less 2 damage kills the part.
    ASSERT_TRUE(Run(b->beast->onPostRegrow->Invoke()));
    EXPECT_FALSE(Alive(s1));
    EXPECT_FALSE(Holds<AcidEssenceModifier>(s1));
    Step();
    ASSERT_TRUE(Run(b->beast->onPostRegrow->Invoke()));  // gone: no more burns anywhere
    EXPECT_EQ(Health(s2), 5);
    int burns = 0;
    for (const std::string& sound : Sounds()) burns += sound == "event:/tile/acid";
    // Two phases and one direct event burned; the last event found the modifier gone, so the count
    // stays at 3.
    EXPECT_EQ(burns, 3);
}

// ---------------------------------------------------------------------------
// Life of a modifier

TEST_F(TileModifierTest, AttachingParentsAndPlacesTheModifierOnItsPartWithTheOverlayAboveTheTile) {
    Ref<CrackedModifier> cracked = Put<CrackedModifier>(s2, "Cracked");
    EXPECT_EQ(cracked->beastPart, Ref<BeastBreakable>(s2));
    EXPECT_EQ(cracked->transform()->parent(), s2->transform());
    EXPECT_EQ(cracked->transform()->position(), s2->transform()->position());
    Ref<Engine::MeshRenderer> face = s2->tile()->innerTile->meshRenderer();
    EXPECT_EQ(*cracked->meshGenerator->outline, *s2->tile()->innerTile->outline);
    EXPECT_EQ(cracked->meshGenerator->meshRenderer()->sortingOrder(), face->sortingOrder() + 1);
    EXPECT_EQ(cracked->meshGenerator->meshRenderer()->sortingLayerID(), face->sortingLayerID());
}

TEST_F(TileModifierTest, CopiesOnARedirectPartShowTheirOverlayButReactToNothing) {
    // The mirror has to be there before s1 gets its modifiers, since it takes its copies as they
    // are added.
    Ref<BeastBreakable> mirror = RedirectPart(s1);
    Ref<Engine::Material> shine = NewMaterial("Shine");
    Ref<DM::BonusActionModifier> bonus = Make<DM::BonusActionModifier>("Bonus");
    bonus->material = shine;
    s1->AddTileModifier(bonus);
    Ref<CrackedModifier> cracked = Make<CrackedModifier>("Cracked");
    cracked->bonusDamage = 2;
    s1->AddTileModifier(cracked);
    Put<StuntedModifier>(s1, "Stunted");

    Ref<DM::BonusActionModifier> bonusCopy = HeldBy<DM::BonusActionModifier>(mirror);
    Ref<CrackedModifier> crackedCopy = HeldBy<CrackedModifier>(mirror);
    Ref<StuntedModifier> stuntedCopy = HeldBy<StuntedModifier>(mirror);
    ASSERT_TRUE(bonusCopy && crackedCopy && stuntedCopy);
    EXPECT_TRUE(bonusCopy->isRedirectEntity());
    // The bonus on s1 has shine as its material, but its copy must not put that on the mirror's
    // tile.
    EXPECT_EQ(Face(mirror), Ref<Engine::Material>(faceMaterial));
    EXPECT_TRUE(crackedCopy->meshGenerator->outline);
    // An empty list of vetoes means the copy cannot hold back the regrowth of a neighbour.
    EXPECT_EQ(stuntedCopy->regrowVetoes.Count(), 0);
    EXPECT_EQ(Bursts(), 2);  // each stunted tile bursts once on its own tile

    // A hit on the mirror reaches s1 once with one cracked bonus.
    ASSERT_TRUE(Run(mirror->entity()->Damage(1, {}, nullptr, false, 0)));
    // 5 - (1 + 2) = 2; if the copy reacted as well, the bonus would count twice and s1 would reach
    // 0.
    EXPECT_EQ(Health(s1), 2);
}

TEST_F(TileModifierTest, StoppingToleratesAPartAndBeastAlreadyGone) {
    Testing::LogCapture log;
    // Three kinds with different ties: to neighbours, to the beast's regrowth event and to their
    // own part's attacks.
    Put<StuntedModifier>(s2, "Stunted");
    Put<AcidEssenceModifier>(s3, "Acid");
    Put<CrackedModifier>(s1, "Cracked");
    // Takes the whole beast away in one go, so the modifiers stop while the part or beast they
    // would unsubscribe from may be gone already.
    Engine::Object::Destroy(b->root);
    Step();
    EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Conditions());
}

// ---------------------------------------------------------------------------
// HUD

TEST_F(TileModifierTest, TheListShowsOneEntryPerKindUntilTheLastOfItGoes) {
    Ref<GameObject> entry = GameObject::New("Entry");
    Ref<DM::TileModifierView> view = entry->AddComponent<DM::TileModifierView>();
    Ref<GameObject> label = GameObject::New("Name");
    label->transform()->SetParent(entry->transform());
    view->nameText = label->AddComponent<Kelmo::LocalizedText>();
    Ref<DM::TileModifierListView> list = GameObject::New("Modifiers")->AddComponent<DM::TileModifierListView>();
    list->modifierPool = GameObject::New("Pool")->AddComponent<Kelmo::PrefabPool>();
    list->modifierPool->prefab = view;
    // Bound before modifiers are placed, so the list learns of each as it is added.
    list->SetBeast(b->beast);

    Put<CrackedModifier>(s1, "Cracked");
    Put<CrackedModifier>(s2, "Cracked");
    Put<StuntedModifier>(s3, "Stunted");
    ASSERT_EQ(list->modifierViews.Count(), 2);
    EXPECT_EQ(list->modifierPool->active.Count(), 2);
    Ref<DM::TileModifierView> shown;
    ASSERT_TRUE(list->modifierViews.TryGetValue(std::type_index(typeid(CrackedModifier)), shown));
    EXPECT_EQ(shown->nameText->localizedString(), "Cracked");

    // s2 still has a cracked tile, so the entry stays until the next removal.
    s1->RemoveTileModifier(std::type_index(typeid(CrackedModifier)));
    EXPECT_EQ(list->modifierViews.Count(), 2);
    s2->RemoveTileModifier(std::type_index(typeid(CrackedModifier)));
    EXPECT_EQ(list->modifierViews.Count(), 1);
    EXPECT_EQ(list->modifierPool->active.Count(), 1);
}

} // namespace
} // namespace ModifierTests
