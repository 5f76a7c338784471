// The shipped status, status-field, essence and armour prefabs: each loads with
// the fields its kind needs. The document reader ignores members it does not
// know, so a misspelt field would silently leave its default; every check here
// is on a value that differs from the default.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/avatar/AcidEssence.h"
#include "game/battle/avatar/AcidEssenceModifier.h"
#include "game/battle/avatar/ApplyStatusEffect.h"
#include "game/battle/avatar/ArcaneEssence.h"
#include "game/battle/avatar/ArmorEffect.h"
#include "game/battle/avatar/ArmorResourceEffects.h"
#include "game/battle/avatar/ArmorSet.h"
#include "game/battle/avatar/ArmorStatEffects.h"
#include "game/battle/avatar/ExplosiveEssence.h"
#include "game/battle/avatar/FireEssence.h"
#include "game/battle/avatar/ParticleSelfDestruct.h"
#include "game/battle/avatar/ReduceActionsEffect.h"
#include "game/battle/avatar/ReduceAmmoEffect.h"
#include "game/battle/avatar/ReduceBlockEffect.h"
#include "game/battle/avatar/ReduceChargeEffect.h"
#include "game/battle/avatar/ReduceHealthEffect.h"
#include "game/battle/avatar/SappedStatus.h"
#include "game/battle/avatar/ScorchedEssenceEffect.h"
#include "game/battle/avatar/SnailCharm.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/avatar/StatusFieldEffect.h"
#include "game/battle/avatar/StatusFieldListView.h"
#include "game/battle/avatar/ToxinStatus.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/BattleDebugTools.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/core/MeshGenerator.h"
#include "game/data/ArmorSetData.h"
#include "game/data/EssenceData.h"
#include "game/data/SnailCharmData.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/pools/PrefabPool.h"
#include "support/EngineTest.h"
#include "support/battle/ShippedBattleScene.h"

namespace StatusContentTests {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::String;

// Loads shipped prefabs by address and compares their fields with tables of expected values. In
// the status, field and essence tests a row names a prefab and what sets its kind apart, and one
// loop runs the checks on each row. Values found only on a concrete class are read after the loop
// or through a function kept in the row. ASSERT is used where later lines dereference, index or
// cast, EXPECT where the other checks can still run. The class adds no fields, so it carries
// nothing from one test to the next.
class ShippedItemPrefabsTest : public Testing::ShippedContentTest {
protected:
    // The component T on the root of the prefab at `address`.
    template <class T>
    Ref<T> Root(const String& address) {
        // An address that loads nothing gives an empty Ref instead of a dereference, so a caller's
        // ASSERT_TRUE catches a missing prefab and a missing component alike.
        Ref<GameObject> prefab = Load<GameObject>(address);
        return prefab ? prefab->GetComponent<T>() : Ref<T>();
    }
    template <class T>
    static std::string TypeName(const Ref<T>& object) {
        // The name comes from the object at run time, not from T: a Ref<DM::StatusEffect> to the
        // Dazed prefab's component gives "DM.DazedStatus". An empty Ref must not be passed in.
        return object->GetType().FullName().str();
    }
};

// The enum value is a bit position, not a mask: layer 3 is tested with 1 << 3 = 8, so a mask of 12
// holds it and a mask of 4 does not.
bool HasLayer(const Engine::LayerMask& mask, DM::GameLayer layer) {
    return (mask.value() & (1 << static_cast<int32_t>(layer))) != 0;
}

// The rows are both the expected debug menu and the list of prefabs to load, so a new kind needs a
// row at the place the menu gives it.
TEST_F(ShippedItemPrefabsTest, EveryStatusKindHasAPrefabWithItsTextsIconAndMerge) {
    struct Case {
        const char* kind;
        bool negative;
        bool adds;   // a second application adds instead of keeping the higher
        bool sound;  // the kind acts visibly, so it plays a sound
    };
    const std::vector<Case> cases = {
        {"Concentration", false, false, false}, {"Dazed", true, false, false},
        {"Hardened", false, false, true},       {"IncreaseHaste", false, false, false},
        {"IncreaseLaunch", false, false, false}, {"IncreaseStrength", false, true, true},
        {"Invulnerable", false, false, false},  {"Parry", false, false, true},
        {"Protection", false, false, true},     {"Retaliate", false, false, true},
        {"Riposte", false, false, true},        {"Sapped", true, false, false},
        {"Sluggish", true, false, false},       {"Stymied", true, false, false},
        {"Toxin", true, true, false},           {"Vigor", false, false, true},
    };
    // The debug menu offers exactly these kinds, by the same labels.
    std::vector<std::string> offered;
    for (const String& label : DM::BattleDebugTools::StatusEffectChoices()) offered.push_back(label.str());
    std::vector<std::string> listed;
    for (const Case& c : cases) listed.push_back(c.kind);
    // Vector equality covers order and length as well as the labels: two kinds swapped, or a menu
    // entry without a row, fails here. The prefabs below are still checked after such a failure.
    EXPECT_EQ(offered, listed);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const String address = String(DM::BattleDebugTools::StatusEffectAddressPrefix) + c.kind;
        Ref<DM::StatusEffect> status = Root<DM::StatusEffect>(address);
        // A failure here leaves the whole test, because the lines below read through the Ref; the
        // kinds later in the table then go unchecked in that run.
        ASSERT_TRUE(status);
        // Root was asked for the base class, which a component of another kind would satisfy too.
        // The exact name catches a prefab that carries the wrong kind.
        EXPECT_EQ(TypeName(status), "DM." + std::string(c.kind) + "Status");
        EXPECT_EQ(status->_address, address);
        EXPECT_FALSE(String::IsNullOrEmpty(status->displayName));
        EXPECT_NE(status->description.str().find("{0}"), std::string::npos) << "the tooltip shows the value";
        EXPECT_TRUE(status->icon);
        EXPECT_EQ(status->effectType, c.negative ? DM::EffectType::Negative : DM::EffectType::Positive);
        EXPECT_EQ(status->duplicateBehavior, c.adds ? DM::DuplicateBehavior::Add : DM::DuplicateBehavior::KeepHigher);
        // Comparing two booleans fails in both directions: Parry without a sound gives true
        // against false, and Dazed with a sound gives false against true.
        EXPECT_EQ(String::IsNullOrEmpty(status->triggerSound), !c.sound);
    }
    // The kinds' own fields (their defaults are the shipped values, so these
    // pin them rather than prove the reading).
    EXPECT_EQ(Root<DM::SappedStatus>("Battle/StatusEffects/Sapped")->damageReduction, 1);
    EXPECT_TRUE(Root<DM::ToxinStatus>("Battle/StatusEffects/Toxin")->ignoreBlock);
}

// A field prefab is spread over several objects: StatusField and its collider on the root, the
// area transform on another object, and one effect on a child. The checks pin that layout as well
// as the values.
TEST_F(ShippedItemPrefabsTest, StatusFieldsCarryTheirAreaLookAndEffectsAsChildren) {
    struct Case {
        const char* name;
        const char* effectType;
        // Checks what depends on the concrete effect, such as value, amount or damage. It gets the
        // base Ref and casts it itself, so effectType and the cast in the function must name the
        // same class.
        std::function<void(const Ref<DM::StatusFieldEffect>&)> check;
    };
    const std::vector<Case> cases = {
        {"ToxicMist", "DM.ApplyStatusEffect",
         [this](const Ref<DM::StatusFieldEffect>& e) {
             Ref<DM::ApplyStatusEffect> apply = e.As<DM::ApplyStatusEffect>();
             ASSERT_TRUE(apply->statusEffect);
             EXPECT_EQ(TypeName(apply->statusEffect), "DM.ToxinStatus");
             // The Refs themselves are compared, because the type check above would also accept a
             // separate ToxinStatus object with the same settings.
             EXPECT_EQ(apply->statusEffect, Root<DM::StatusEffect>("Battle/StatusEffects/Toxin"))
                 << "the shipped status, not a copy";
             EXPECT_EQ(apply->value, 2);
         }},
        {"Quagmire", "DM.ReduceActionsEffect",
         [](const Ref<DM::StatusFieldEffect>& e) { EXPECT_EQ(e.As<DM::ReduceActionsEffect>()->amount, 1); }},
        {"Tangle", "DM.ReduceAmmoEffect",
         [](const Ref<DM::StatusFieldEffect>& e) { EXPECT_EQ(e.As<DM::ReduceAmmoEffect>()->amount, 1); }},
        {"Corrosion", "DM.ReduceBlockEffect",
         [](const Ref<DM::StatusFieldEffect>& e) { EXPECT_EQ(e.As<DM::ReduceBlockEffect>()->amount, 3); }},
        {"Drain", "DM.ReduceChargeEffect",
         [](const Ref<DM::StatusFieldEffect>& e) { EXPECT_EQ(e.As<DM::ReduceChargeEffect>()->amount, 5); }},
        {"Embers", "DM.ReduceHealthEffect",
         [](const Ref<DM::StatusFieldEffect>& e) { EXPECT_EQ(e.As<DM::ReduceHealthEffect>()->damage, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> prefab = Load<GameObject>(String("Battle/StatusFields/") + c.name);
        ASSERT_TRUE(prefab);
        Ref<DM::StatusField> field = prefab->GetComponent<DM::StatusField>();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->areaCollider, prefab->GetComponent<Engine::CircleCollider2D>());
        ASSERT_TRUE(field->areaTransform);
        EXPECT_NE(field->areaTransform.get(), prefab->transform()) << "the area's scale must not scale the icon";
        ASSERT_TRUE(field->iconRenderer);
        EXPECT_TRUE(field->icon);
        ASSERT_TRUE(field->visualsParent);
        EXPECT_FALSE(field->visualsParent->activeSelf()) << "shown only once the field is live";
        EXPECT_FALSE(String::IsNullOrEmpty(field->nameString));
        EXPECT_FALSE(String::IsNullOrEmpty(field->description));
        // Opaque white is the colour a prefab would show if its own had not been read, so the
        // shipped fields must use something else.
        EXPECT_NE(field->color, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        // Every copy shares the prefab's key in the HUD list.
        EXPECT_EQ(prefab->name().str().find(DM::StatusFieldListView::kCloneMarker), std::string::npos);

        std::vector<Ref<DM::StatusFieldEffect>> effects = prefab->GetComponentsInChildren<DM::StatusFieldEffect>(true);
        // With no effect, index 0 below would be out of range; with a second one, the row's single
        // check would leave it unexamined.
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_NE(effects[0]->gameObject(), prefab.get()) << "effects sit on children";
        EXPECT_EQ(TypeName(effects[0]), c.effectType);
        c.check(effects[0]);
    }
}

// The upgraded flag drives three expectations together: the data's isUpgraded, the activation
// count and the presence of an area prefab. An essence upgraded in its data but not in its rule
// therefore fails.
TEST_F(ShippedItemPrefabsTest, EssencesNameTheirDataAndCarryTheirRule) {
    struct Case {
        const char* kind;
        const char* type;
        bool upgraded;  // spreads through an area and applies on one more bounce
    };
    const std::vector<Case> cases = {
        {"Acid", "DM.AcidEssence", false},         {"AcidUpgraded", "DM.AcidEssence", true},
        {"Fire", "DM.FireEssence", false},         {"FireUpgraded", "DM.FireEssence", true},
        {"Explosive", "DM.ExplosiveEssence", false}, {"Arcane", "DM.ArcaneEssence", false},
    };
    std::vector<std::string> offered;
    for (const String& label : DM::BattleDebugTools::EssenceChoices()) offered.push_back(label.str());
    // The menu has one label more than the table has rows: "None" and the six kinds make seven.
    // Keeping "None" out of the table stops the loop from looking for a prefab for it.
    std::vector<std::string> listed{"None"};
    for (const Case& c : cases) listed.push_back(c.kind);
    EXPECT_EQ(offered, listed) << "entry 0 removes the essence, every other has a prefab";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const String address = String(DM::BattleDebugTools::EssenceAddressPrefix) + c.kind;
        Ref<DM::Essence> essence = Root<DM::Essence>(address);
        ASSERT_TRUE(essence);
        EXPECT_EQ(TypeName(essence), c.type);
        EXPECT_EQ(essence->_address, address);
        ASSERT_TRUE(essence->data);
        EXPECT_FALSE(String::IsNullOrEmpty(essence->data->displayName));
        EXPECT_FALSE(String::IsNullOrEmpty(essence->data->description));
        EXPECT_EQ(essence->data->isUpgraded, c.upgraded);
        // The data the fight's set-up reads leads back to this prefab.
        EXPECT_EQ(essence->data->battlePrefab.RuntimeKey(), address);
        // Acid expects 1 and AcidUpgraded 2, the second being the extra bounce.
        EXPECT_EQ(essence->activations, c.upgraded ? 2 : 1);
        if (c.upgraded) {
            ASSERT_TRUE(essence->aoePrefab);
            EXPECT_TRUE(essence->aoePrefab->overlapCollider);
            // The mask may hold further layers. These two checks ask that both beast layers are
            // included, not that the mask equals them.
            EXPECT_TRUE(HasLayer(essence->aoePrefab->overlapMask, DM::GameLayer::BeastBreakable));
            EXPECT_TRUE(HasLayer(essence->aoePrefab->overlapMask, DM::GameLayer::BeastScale));
            // layer() is a plain index, so it is compared with the enum value directly, without
            // the shift that HasLayer makes for a mask.
            EXPECT_EQ(essence->aoePrefab->gameObject()->layer(), static_cast<int32_t>(DM::GameLayer::AreaOfEffect));
        } else {
            EXPECT_FALSE(essence->aoePrefab);
        }
    }

    Ref<DM::AcidEssence> acid = Root<DM::AcidEssence>("Battle/Essences/Acid");
    ASSERT_TRUE(acid->modifierPrefab);
    EXPECT_TRUE(acid->modifierPrefab->meshGenerator);
    EXPECT_GT(acid->modifierPrefab->damage, 0);
    EXPECT_FALSE(String::IsNullOrEmpty(acid->modifierPrefab->nameString));
    // Both acid essences must refer to one modifier prefab, so the mesh, damage and name checks
    // made through the plain essence hold for the upgraded one too. Fire follows the same pattern.
    EXPECT_EQ(Root<DM::AcidEssence>("Battle/Essences/AcidUpgraded")->modifierPrefab, acid->modifierPrefab);

    Ref<DM::FireEssence> fire = Root<DM::FireEssence>("Battle/Essences/Fire");
    ASSERT_TRUE(fire->modifierPrefab);
    EXPECT_TRUE(fire->modifierPrefab->meshGenerator);
    EXPECT_FALSE(String::IsNullOrEmpty(fire->modifierPrefab->stopRegrowthSound));
    // The path runs from modifier to pool to pooled prefab, and each link is asserted before the
    // next line goes through it.
    ASSERT_TRUE(fire->modifierPrefab->burnParticlesPool);
    ASSERT_TRUE(fire->modifierPrefab->burnParticlesPool->prefab);
    EXPECT_TRUE(fire->modifierPrefab->burnParticlesPool->prefab->GetComponent<DM::ParticleEffect>());
    EXPECT_FALSE(fire->modifierPrefab->burnParticlesPool->prefabInScene);
    EXPECT_EQ(Root<DM::FireEssence>("Battle/Essences/FireUpgraded")->modifierPrefab, fire->modifierPrefab);

    Ref<DM::ExplosiveEssence> explosive = Root<DM::ExplosiveEssence>("Battle/Essences/Explosive");
    // These are lower bounds, not exact numbers, so damage and pause can be retuned without
    // touching the test as long as they stay above zero.
    EXPECT_GT(explosive->damage, 0);
    EXPECT_GT(explosive->hitPause, 0.0f);

    Ref<DM::ArcaneEssence> arcane = Root<DM::ArcaneEssence>("Battle/Essences/Arcane");
    ASSERT_TRUE(arcane->particlesPrefab);
    EXPECT_TRUE(arcane->particlesPrefab->GetComponent<Engine::ParticleSystem>());
    // The burst is made and never destroyed by the essence: it must go by itself.
    Ref<DM::ParticleSelfDestruct> selfDestruct = arcane->particlesPrefab->GetComponent<DM::ParticleSelfDestruct>();
    ASSERT_TRUE(selfDestruct);
    // The reference must lead to the ParticleSystem on this same prefab, which ties the
    // self-destruct to this burst and not to some other system.
    EXPECT_EQ(selfDestruct->particles, arcane->particlesPrefab->GetComponent<Engine::ParticleSystem>());
    EXPECT_TRUE(arcane->shake);
}

// Follows a full circle for the armour and then for each snail: data asset, battle prefab key,
// prefab, its component, and back to the data. Two items whose references were crossed would fail
// at the last step.
TEST_F(ShippedItemPrefabsTest, ArmourDataNamesBattlePrefabsThatNameItBack) {
    Ref<DM::ArmorSetData> hide = Load<DM::ArmorSetData>("Equipment/Armor/HideArmor");
    ASSERT_TRUE(hide);
    EXPECT_TRUE(hide->icon.RuntimeKeyIsValid());
    // Asserted because the key is loaded next; the icon's key above is merely expected, since
    // nothing here loads that icon.
    ASSERT_TRUE(hide->battlePrefab.RuntimeKeyIsValid());
    Ref<GameObject> setPrefab = Load<GameObject>(hide->battlePrefab.RuntimeKey());
    ASSERT_TRUE(setPrefab);
    Ref<DM::ArmorSet> set = setPrefab->GetComponent<DM::ArmorSet>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->data, hide) << "the HUD lists the set by this data";
    std::vector<Ref<DM::ArmorEffect>> effects = setPrefab->GetComponents<DM::ArmorEffect>();
    ASSERT_EQ(effects.size(), 2u);
    // The effects are read by index, so their order on the prefab matters: swapping the two
    // components fails here. The type is asserted before the cast on the next line reads its
    // amount.
    ASSERT_EQ(TypeName(effects[0]), "DM.IncreaseMaxHealthEffect");
    EXPECT_EQ(effects[0].As<DM::IncreaseMaxHealthEffect>()->amount, 5);
    ASSERT_EQ(TypeName(effects[1]), "DM.IncreaseStartingBlockEffect");
    EXPECT_EQ(effects[1].As<DM::IncreaseStartingBlockEffect>()->amount, 2);

    struct Snail {
        const char* address;
        const char* effect;
        // Each concrete effect declares its own amount, so the row supplies the cast. Returning
        // the number leaves the comparison with expected to the loop.
        std::function<int32_t(const Ref<DM::ArmorEffect>&)> amount;
        int32_t expected;
    };
    const std::vector<Snail> snails = {
        {"Equipment/Snails/EmberSnail", "DM.IncreaseStartingChargeEffect",
         [](const Ref<DM::ArmorEffect>& e) { return e.As<DM::IncreaseStartingChargeEffect>()->amount; }, 5},
        {"Equipment/Snails/MossSnail", "DM.IncreasePickupRadiusEffect",
         [](const Ref<DM::ArmorEffect>& e) { return e.As<DM::IncreasePickupRadiusEffect>()->amount; }, 1},
    };
    for (const Snail& s : snails) {
        SCOPED_TRACE(s.address);
        Ref<DM::SnailCharmData> data = Load<DM::SnailCharmData>(s.address);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->icon.RuntimeKeyIsValid());
        ASSERT_TRUE(data->battlePrefab.RuntimeKeyIsValid());
        // A valid key shows no more than that the reference is filled in; loading it proves that a
        // sprite is there.
        EXPECT_TRUE(Load<Engine::Sprite>(data->icon.RuntimeKey()));
        Ref<GameObject> prefab = Load<GameObject>(data->battlePrefab.RuntimeKey());
        ASSERT_TRUE(prefab);
        Ref<DM::SnailCharm> charm = prefab->GetComponent<DM::SnailCharm>();
        ASSERT_TRUE(charm);
        EXPECT_EQ(charm->data, data);
        std::vector<Ref<DM::ArmorEffect>> own = prefab->GetComponents<DM::ArmorEffect>();
        ASSERT_EQ(own.size(), 1u);
        // Stops before the row's function casts the effect to the class named here.
        ASSERT_EQ(TypeName(own[0]), s.effect);
        EXPECT_EQ(s.amount(own[0]), s.expected);
    }
}

} // namespace
} // namespace StatusContentTests
