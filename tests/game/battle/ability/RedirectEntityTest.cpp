// The redirect entity: standing for its target (reads, damage, death,
// resurrection, no turns), the relays of the target's events, the mirrors of
// the target part's tile modifiers, and the layer rule applied when content
// is read.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/DocumentReader.h"
#include "engine/core/Object.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageEffect.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "support/LogCapture.h"
#include "support/battle/BeastBuilder.h"
#include "support/battle/TileBuilder.h"
#include "AbilityFixture.h"

namespace AbilityTests {

// A modifier that, like a stunted tile, registers a regrowth veto on the part
// it is given; `strength` is its one serialized field.
class VetoModifier : public DM::TileModifier {
    // Together with the definition below, this makes the class known to the engine's type data,
    // which lists the fields that a mirrored copy takes over.
    ENGINE_TYPE(VetoModifier, TileModifier)
public:
    int32_t strength = 0;
    // Run-time state: the parts it registered its veto with.
    std::vector<Ref<DM::BeastBreakable>> registeredWith;

    // The base call stores the part, which the mirroring test reads back as beastPart. The veto
    // then goes on the part passed in, and each call adds another one, so a second call for the
    // same part would count twice.
    void SetBeastPart(Ref<DM::BeastBreakable> part) override {
        TileModifier::SetBeastPart(part);
        part->onTryRegrow.Add(DM::BeastBreakable::RegrowVeto::Bind(this, [] { return Engine::FromResult(false); }));
        registeredWith.push_back(part);
    }
};
// Only strength is listed. registeredWith stays out on purpose of the test: a copy that carried it
// over would claim a veto on the original's part as well as on its own.
ENGINE_DEFINE_TYPE(VetoModifier, "Testing") { type.Field("strength", &VetoModifier::strength); }

// Another kind, to show a copy removes only itself.
class MarkModifier : public DM::TileModifier {};

namespace {

using DM::RedirectEntity;

// A real breakable part, Body, and a redirect tile, Mirror, hang under the same bone. Tests act on
// one side and check what shows on the other; mirrorPart is the breakable part on the redirect's
// own object.
class RedirectTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        beast = std::make_unique<Testing::BeastBuilder>();
        bone = beast->Bone("Spine");
        bodyPart = beast->AddTile<DM::BeastBreakable>(bone, "Body", 6);
        body = bodyPart->GetComponent<Entity>();
        // Body has exactly 6 health, and the tests rely on it: a hit of 6 kills it, and a hit of 2
        // leaves 4.
        Engine::Discard(body->health()->SetMax(6, DM::ResourceMaxBehaviour::SetToMax));
        redirect = RedirectTile("Mirror", body);
        mirrorPart = redirect->GetComponent<DM::BeastBreakable>();
        Step();  // Start subscribes
    }

    // A breakable tile under the bone whose entity is a redirect to `target`.
    Ref<RedirectEntity> RedirectTile(const std::string& name, const Ref<Entity>& target) {
        Ref<GameObject> go = Testing::NewChild(bone, name);
        // The builder's tile counter is used and advanced here too, so redirect tiles stand 100
        // apart from each other and from the builder's own tiles.
        go->transform()->position(Vector3(100.0f * static_cast<float>(beast->tiles++), 0.0f, 0.0f));
        // The redirect and its target are set before BuildTile runs, so that the tile is built on
        // an object that already has its entity. The breakable part follows once shape and tile
        // are there.
        Ref<RedirectEntity> made = go->AddComponent<RedirectEntity>();
        made->targetEntity = target;
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f;
        Testing::BuildTile(go);
        go->AddComponent<DM::BeastBreakable>();
        return made;
    }
    // The label says on whose event the handler sits, while the name in the line comes from the
    // record. "mirror attacked Body" thus means the mirror's event was raised with Body's record.
    void Watch(const Ref<Entity>& entity, const std::string& label) {
        entity->onAttacked->Add(
            Entity::AttackEvent::SyncHandler::Bind(this, [this, label](std::shared_ptr<DM::AttackRecord> r) {
                trace->push_back(label + " attacked " + r->target->name().str());
            }));
        entity->onDamaged->Add(
            Entity::DamageEvent::SyncHandler::Bind(this, [this, label](std::shared_ptr<DM::DamageRecord> r) {
                trace->push_back(label + " damaged " + r->target->name().str());
            }));
        // The three death events get separate words so that a test can tell which of them was
        // relayed. Each handler holds its own string copy of the word, as the loop variable is
        // gone by the time it runs.
        for (auto [event, what] : {std::pair{entity->onPreDie, "pre-died"}, std::pair{entity->onDie, "died"},
                                   std::pair{entity->onPostDie, "post-died"}}) {
            event->Add(Entity::DeathEvent::SyncHandler::Bind(
                this, [this, label, what = std::string(what)](std::shared_ptr<DM::DeathRecord>) {
                    trace->push_back(label + " " + what);
                }));
        }
        entity->onResurrect->Add(
            Entity::TurnEvent::SyncHandler::Bind(this, [this, label] { trace->push_back(label + " resurrected"); }));
        entity->onTurnStart->Add(
            Entity::TurnEvent::SyncHandler::Bind(this, [this, label] { trace->push_back(label + " turn"); }));
    }
    // A modifier of kind M on its own object under `part`'s object (not yet added).
    template <class M>
    Ref<M> NewModifier(const Ref<DM::BeastBreakable>& part, const char* name) {
        // The modifier gets its own child object, so destroying that object does not touch the
        // part. The caller still has to pass it to AddTileModifier.
        Ref<GameObject> go = Testing::NewChild(Ref<GameObject>(part->gameObject()), name);
        return go->AddComponent<M>();
    }

    // The modifier of kind M the part holds, or none.
    template <class M>
    static Ref<DM::TileModifier> Held(const Ref<DM::BeastBreakable>& part) {
        // The part keys its modifiers by their exact type, so it holds at most one of each kind.
        // If there is none of kind M, the returned reference is empty.
        Ref<DM::TileModifier> held;
        part->tileModifiers.TryGetValue(std::type_index(typeid(M)), held);
        return held;
    }

    std::unique_ptr<Testing::BeastBuilder> beast;
    Ref<GameObject> bone;
    Ref<DM::BeastBreakable> bodyPart;
    Ref<Entity> body;
    Ref<RedirectEntity> redirect;
    Ref<DM::BeastBreakable> mirrorPart;
};

TEST_F(RedirectTest, ItReadsAsItsTargetAndTakesNoTurns) {
    // The block is there so that a reset would show: a turn started on the redirect must leave the
    // target's 2 untouched.
    static_cast<void>(body->block()->Gain(2));
    Watch(redirect, "mirror");
    // These compare references, not amounts. The redirect hands out the very health and block
    // objects of its target, so a change to one is a change to both.
    EXPECT_EQ(redirect->health(), body->health());
    EXPECT_EQ(redirect->block(), body->block());
    EXPECT_TRUE(redirect->isAlive());
    EXPECT_TRUE(Entity::IsLinked(redirect, body));

    ASSERT_TRUE(redirect->StartTurn().IsCompletedSuccessfully());
    ASSERT_TRUE(redirect->EndTurn().IsCompletedSuccessfully());
    EXPECT_TRUE(trace->empty()) << "no turn event of its own";
    EXPECT_EQ(body->block()->amount(), 2) << "no block reset";

    // The flag is set on the target alone, which proves that the redirect asks its target and
    // keeps no state of its own for being alive.
    body->isDead = true;
    EXPECT_FALSE(redirect->isAlive());
}

// When the impact lists the target too, the target takes its own hit from that impact. Forwarding
// the redirect's hit as well would count it twice.
TEST_F(RedirectTest, DamageIsForwardedUnlessTheImpactAlreadyListsTheTarget) {
    Ref<DM::Projectile> shot = MakeShot();
    struct Case {
        const char* name;
        std::shared_ptr<ImpactRecord> impact;
        bool forwarded;
    };
    const std::vector<Case> cases = {
        {"no impact", nullptr, true},
        {"an impact on the redirect tile only", MakeImpact(shot, {redirect}), true},
        {"an impact listing the target", MakeImpact(shot, {redirect, body}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Health is read anew for each case because the cases share one target: it goes from 6 to
        // 4, then to 2, and stays at 2 in the last case.
        const int32_t before = body->health()->amount();
        Task<std::shared_ptr<DM::DamageRecord>> hit = redirect->Damage(2, shot->entity, c.impact, false, 0);
        ASSERT_TRUE(hit.IsCompletedSuccessfully());
        if (c.forwarded) {
            ASSERT_NE(hit.Result(), nullptr);
            // The record that comes back names the real target and not the redirect that was hit.
            EXPECT_EQ(hit.Result()->target, body);
            EXPECT_EQ(body->health()->amount(), before - 2);
        } else {
            // A hit that is not forwarded still completes successfully, but with a null record, so
            // callers have to check the result before they read it.
            EXPECT_EQ(hit.Result(), nullptr);
            EXPECT_EQ(body->health()->amount(), before);
        }
    }
}

TEST_F(RedirectTest, AShotThroughThePartAndItsRedirectTileDamagesThePartOnce) {
    Ref<DM::ProjectileImpactEvent> event = AddEvent<DM::ProjectileImpactEvent>();
    Ref<DM::DamageEffect> effect = event->gameObject()->AddComponent<DM::DamageEffect>();
    effect->damage = std::make_shared<DM::VariableReference>(2);
    ability->Initialize(avatar, false);
    Ref<DM::Projectile> shot = MakeShot();

    // Both entities are in the one impact, so the effect attacks each of them. Only Body's own hit
    // of 2 may count, giving 6 - 2 = 4; a forwarded second hit would leave 2.
    Task<> hit = effect->OnProjectileImpact(shot, MakeImpact(shot, {body, redirect}), nullptr);

    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(body->health()->amount(), 4);
}

TEST_F(RedirectTest, TheTargetsEventsAreRaisedAgainAsItsOwnWithTheTargetsRecords) {
    Watch(redirect, "mirror");
    // The hit of 6 takes all of Body's health, so a single call raises the attacked, damaged and
    // death events one after another. Resurrecting it then raises the last one.
    Task<std::shared_ptr<DM::DamageRecord>> hit = body->Damage(6, nullptr, nullptr, false, 0);
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    ASSERT_TRUE(body->Resurrect(0).IsCompletedSuccessfully());
    // Death comes from the target's second death event only.
    EXPECT_EQ(*trace, (Trace{"mirror attacked Body", "mirror damaged Body", "mirror died", "mirror resurrected"}));
}

// The handler added last runs first, and the older one starts only after the newer one's task is
// done. Handlers started together would put both lines in the trace at once.
TEST_F(RedirectTest, TheDamagedRelayRunsItsHandlersOneAfterAnother) {
    auto gate = std::make_shared<Engine::TaskCompletionSource<>>();
    redirect->onDamaged->Add(Entity::DamageEvent::SyncHandler::Bind(
        this, [this](std::shared_ptr<DM::DamageRecord>) { trace->push_back("older"); }));
    // The gate is the owner the handler is bound to, and the capture keeps it alive for as long as
    // the handler exists.
    redirect->onDamaged->Add(
        Entity::DamageEvent::AsyncHandler::Bind(gate.get(), [this, gate](std::shared_ptr<DM::DamageRecord>) -> Task<> {
            trace->push_back("newer");
            return gate->task();
        }));

    Task<std::shared_ptr<DM::DamageRecord>> hit = body->Damage(1, nullptr, nullptr, false, 0);
    EXPECT_EQ(*trace, (Trace{"newer"}));
    // Body's own damage call waits for the relay, so a slow handler on the redirect holds up the
    // hit on its target.
    EXPECT_FALSE(hit.IsCompleted());
    gate->SetResult();
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"newer", "older"}));
}

TEST_F(RedirectTest, StartAndDestructionSetUpAndTakeDownTheRelays) {
    Ref<RedirectEntity> shielded = RedirectTile("Shielded", body);
    // The flag only takes effect when the object starts. It is set right after creation, before
    // the first step, and isInvulnerable is still false until that step has run.
    shielded->startsInvulnerable = true;
    EXPECT_FALSE(shielded->isInvulnerable);
    Step();
    EXPECT_TRUE(shielded->isInvulnerable);

    Watch(redirect, "mirror");
    // A Ref reads as empty once its object is destroyed, as checked below. The shared pointer
    // keeps the memory, so the tag set during destruction can still be read.
    std::shared_ptr<GameObject> kept = Ref<GameObject>(redirect->gameObject()).lock();  // to read it once destroyed
    Engine::Object::Destroy(Ref<Engine::Object>(redirect->gameObject()));
    Step();
    EXPECT_FALSE(redirect);
    EXPECT_EQ(kept->tag(), RedirectEntity::kRemovedTag);
    // Damage to the target must still work with the redirect gone. The empty trace shows that no
    // relay is left; the second redirect is still there but is not watched, so it writes nothing.
    ASSERT_TRUE(body->Damage(1, nullptr, nullptr, false, 0).IsCompletedSuccessfully());
    EXPECT_TRUE(trace->empty());
}

TEST_F(RedirectTest, ItCachesNoAvatarOrProjectileOfItsObject) {
    Ref<GameObject> plain = GameObject::New<Entity, Testing::ProjectileDouble>("Plain");
    Ref<GameObject> mirror = GameObject::New<RedirectEntity, Testing::ProjectileDouble>("Mirror");
    // The plain entity is the control: the same projectile component on its object is cached
    // there. wasSet tells a field that was never assigned from one that holds an empty reference.
    EXPECT_TRUE(plain->GetComponent<Entity>()->projectile.wasSet());
    EXPECT_FALSE(mirror->GetComponent<RedirectEntity>()->projectile.wasSet());
}

TEST_F(RedirectTest, ATargetModifierIsMirroredByACopyOfItsSerializedFieldsAndRemovedWithIt) {
    Ref<VetoModifier> original = NewModifier<VetoModifier>(bodyPart, "Stunted");
    // The field is set before the modifier is added, because adding it is what makes the copy. The
    // value 3 differs from the default 0, so it can only have come from the original.
    original->strength = 3;
    bodyPart->AddTileModifier(original);

    ASSERT_EQ(mirrorPart->tileModifierCount(), 1);
    Ref<VetoModifier> copy = Held<VetoModifier>(mirrorPart).As<VetoModifier>();
    ASSERT_TRUE(copy);
    // The mirror has its own object, placed under the redirect, and belongs to the redirect's
    // part. It must never be the original held by two parts.
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->transform()->parent(), redirect->transform());
    EXPECT_EQ(copy->strength, 3);
    EXPECT_EQ(copy->beastPart, mirrorPart);
    // Run-time state starts empty: the copy registered only with its own part.
    ASSERT_EQ(copy->registeredWith.size(), 1u);
    EXPECT_EQ(copy->registeredWith[0], mirrorPart);
    // One veto on each part is right. A copy that also registered with the original's part would
    // make this count 2.
    EXPECT_EQ(bodyPart->onTryRegrow.Count(), 1);
    EXPECT_EQ(mirrorPart->onTryRegrow.Count(), 1);

    // The mirror part lets go of the copy at once, so its count is 0 straight away. The copy
    // itself is gone only after the next step.
    bodyPart->RemoveTileModifier(original);
    EXPECT_EQ(mirrorPart->tileModifierCount(), 0);
    Step();
    EXPECT_FALSE(copy);
}

TEST_F(RedirectTest, ARemovalTakesAwayOnlyTheCopyItMade) {
    // The mirror part already holds its own modifier of the kind: the copy is refused and destroyed.
    Ref<VetoModifier> own = NewModifier<VetoModifier>(mirrorPart, "Own");
    mirrorPart->AddTileModifier(own);
    Ref<VetoModifier> original = NewModifier<VetoModifier>(bodyPart, "Stunted");
    // Counted after the part's own modifier was created, which is itself a child of this object.
    // What remains to be seen is whether the refused copy leaves an extra child behind.
    const int32_t childrenBefore = redirect->transform()->childCount();
    bodyPart->AddTileModifier(original);
    // Destruction is completed by a step, so the children can only be compared after it.
    Step();
    EXPECT_EQ(redirect->transform()->childCount(), childrenBefore) << "the refused copy is gone";
    EXPECT_EQ(Held<VetoModifier>(mirrorPart), own);

    // No copy was made for it: removing the original leaves the part's own one.
    bodyPart->RemoveTileModifier(original);
    EXPECT_EQ(Held<VetoModifier>(mirrorPart), own);

    // A copy removed elsewhere and replaced: the target's removal leaves the replacement.
    Ref<MarkModifier> mark = NewModifier<MarkModifier>(bodyPart, "Mark");
    bodyPart->AddTileModifier(mark);
    Ref<DM::TileModifier> markCopy = Held<MarkModifier>(mirrorPart);
    ASSERT_TRUE(markCopy);
    // The copy is taken off through the mirror part, behind the back of the target's part. A
    // replacement of the same kind then sits under the same key, so removal must go by the copy
    // itself and not by its kind.
    mirrorPart->RemoveTileModifier(markCopy);
    Ref<MarkModifier> replacement = NewModifier<MarkModifier>(mirrorPart, "Replacement");
    mirrorPart->AddTileModifier(replacement);
    bodyPart->RemoveTileModifier(mark);
    EXPECT_EQ(Held<MarkModifier>(mirrorPart), replacement);
}

TEST_F(RedirectTest, TheTargetsKindSetsTheLayerAndAChainIsWarnedAbout) {
    Ref<DM::BeastCore> core = beast->AddTile<DM::BeastCore>(bone, "Core");
    Ref<DM::BeastScale> scale = beast->AddTile<DM::BeastScale>(bone, "Scale");
    Ref<DM::BeastBarrier> barrier = beast->AddTile<DM::BeastBarrier>(bone, "Barrier");
    struct Case {
        const char* name;
        Ref<Entity> target;
        int32_t expected;
    };
    // Each target's kind is told by the part component beside its entity. The expected 5 in the
    // last row is the layer the subject starts on, and 12, 13 and 10 differ from it so that a
    // change is visible.
    const std::vector<Case> cases = {
        {"core", core->GetComponent<Entity>(), 12},
        {"scale", scale->GetComponent<Entity>(), 13},
        {"barrier", barrier->GetComponent<Entity>(), 10},
        {"other", body, 5},
    };
    for (const Case& c : cases) {
        Ref<RedirectEntity> subject = GameObject::New<RedirectEntity>("Subject")->GetComponent<RedirectEntity>();
        subject->gameObject()->layer(5);
        subject->targetEntity = c.target;
        // A fresh capture for each case keeps the warning counts apart. None of these targets is a
        // redirect, so none may warn.
        Testing::LogCapture log;
        subject->OnValidate();
        EXPECT_EQ(subject->gameObject()->layer(), c.expected) << c.name;
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 0) << c.name;
    }

    // The layer 21 is used by none of the cases above, so the chained redirect can only have got
    // it from this one. The warning does not stop the layer from being set.
    redirect->gameObject()->layer(21);
    Ref<RedirectEntity> chained = GameObject::New<RedirectEntity>("Chained")->GetComponent<RedirectEntity>();
    chained->targetEntity = redirect;
    Testing::LogCapture log;
    chained->OnValidate();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(chained->gameObject()->layer(), 21) << "a chained redirect takes its target's layer";

    Ref<RedirectEntity> loose = GameObject::New<RedirectEntity>("Loose")->GetComponent<RedirectEntity>();
    loose->gameObject()->layer(3);
    loose->OnValidate();
    EXPECT_EQ(loose->gameObject()->layer(), 3) << "no target, no change";
}

// The fixture's redirect has a bone as parent and receives the tag. The loose one has no parent,
// so its tag must stay something else.
TEST_F(RedirectTest, UnderABoneTheResetTagsTheRedirect) {
    redirect->Reset();
    EXPECT_EQ(redirect->tag(), RedirectEntity::kRedirectTag);
    Ref<RedirectEntity> loose = GameObject::New<RedirectEntity>("Loose")->GetComponent<RedirectEntity>();
    loose->Reset();
    EXPECT_NE(loose->tag(), RedirectEntity::kRedirectTag);
}

TEST_F(RedirectTest, ARedirectReadFromContentTakesTheLayerOfItsTargetsKind) {
    // The "$ref" of 1 points to the entity with "$id" 1 on the Core object. Both objects are
    // written with layer 0, so a 12 on the mirror can only come from the rule for cores.
    auto prefab = Engine::DocumentReader::BuildPrefab(R"({ "roots": [ { "name": "Part", "children": [
        { "name": "Core", "layer": 0, "components": [
            { "$type": "DM.TileShape_Polygon" }, { "$type": "Engine.PolygonCollider2D" },
            { "$type": "DM.Entity", "$id": 1 }, { "$type": "DM.BeastCore" } ] },
        { "name": "Mirror", "layer": 0, "components": [
            { "$type": "DM.RedirectEntity", "targetEntity": { "$ref": 1 }, "startsInvulnerable": true } ] } ] } ] })",
                                                      "redirect.json", nullptr);
    Ref<GameObject> mirror = Ref<GameObject>(prefab)->transform()->Find("Mirror")->gameObject();
    // The test never calls OnValidate itself; reading the content is enough to apply the rule. The
    // result is the same 12 as in the core case above.
    EXPECT_EQ(mirror->layer(), 12);
    EXPECT_TRUE(mirror->GetComponent<RedirectEntity>()->startsInvulnerable);
}

} // namespace
} // namespace AbilityTests
