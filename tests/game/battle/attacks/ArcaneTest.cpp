// Arcane beasts: cores guarded by the living scales of their glyph, and
// glyph tiles that leave their groups.
#include <memory>

#include "AttackFixture.h"
#include "engine/core/Object.h"
#include "game/battle/beast/BeastArcane.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/GlyphTile.h"
#include "game/data/ArcaneGlyphsData.h"
#include "support/LogCapture.h"

namespace AttackTests {
namespace {

// Ties a core's invulnerability to the living scales that share its glyph key. A test lays its
// tiles with Glyphed, and only then calls Start, which sets up the fight, adds the arcane
// component and runs a step so that groups exist. From there it kills, revives or strips glyphs
// and reads the result from the core's flag, the group sizes and the live handler counts.
class ArcaneTest : public AttackTest {
protected:
    void SetUp() override {
        AttackTest::SetUp();
        glyphs = Engine::ScriptableObject::CreateInstance<DM::ArcaneGlyphsData>();
        for (const char* id : {"Sun", "Moon"}) {
            auto glyph = std::make_shared<DM::GlyphData>();
            glyph->id = id;
            glyphs->glyphs.push_back(glyph);
        }
    }

    template <class Part>
    Ref<Part> Glyphed(const std::string& name, const char* key) {
        Ref<Part> part = b->AddTile<Part>(bone, name);
        Ref<DM::GlyphTile> glyph = part->gameObject()->template AddComponent<DM::GlyphTile>();
        glyph->glyphsData = Ref<DM::ArcaneGlyphsData>(glyphs);
        glyph->glyphKey = key;
        return part;
    }

    // Adds the arcane component and lets it build its groups.
    void Start() {
        // The tiles must already be on the beast here, because the groups are built from what
        // stands on it during the step below.
        SetupBeast(1);
        arcane = b->root->AddComponent<DM::BeastArcane>();
        Step();
    }

    static bool Guarded(const Ref<DM::BeastCore>& core) { return core->entity()->isInvulnerable; }
    template <class Part>
    static Ref<DM::GlyphTile> GlyphOf(const Ref<Part>& part) {
        return part->gameObject()->template GetComponent<DM::GlyphTile>();
    }
    // Gives 0 both for a key that has no set and for a set that has become empty, so a 0 alone
    // does not tell the two apart.
    int Grouped(const char* key) const {
        std::shared_ptr<DM::BeastArcane::ScaleSet> set;
        return arcane->scalesByGlyph.TryGetValue(Engine::String(key), set) ? set->Count() : 0;
    }

    std::shared_ptr<DM::ArcaneGlyphsData> glyphs;
    Ref<DM::BeastArcane> arcane;
};

TEST_F(ArcaneTest, ACoreIsGuardedWhileAScaleOfItsGlyphLives) {
    auto core = Glyphed<DM::BeastCore>("Core", "Sun");
    auto first = Glyphed<DM::BeastScale>("First", "Sun");
    auto second = Glyphed<DM::BeastScale>("Second", "Sun");
    Start();
    EXPECT_TRUE(Guarded(core));
    Kill(first);
    EXPECT_TRUE(Guarded(core));
    Kill(second);
    EXPECT_FALSE(Guarded(core));
    // With both scales dead the core was open; one revived scale out of two is enough to close it
    // again.
    Revive(first);
    EXPECT_TRUE(Guarded(core));
}

TEST_F(ArcaneTest, GlyphsDoNotGuardEachOther) {
    auto sunCore = Glyphed<DM::BeastCore>("SunCore", "Sun");
    auto moonCore = Glyphed<DM::BeastCore>("MoonCore", "Moon");
    auto moonScale = Glyphed<DM::BeastScale>("MoonScale", "Moon");
    // A key the glyph data does not know is left out.
    auto unknown = Glyphed<DM::BeastScale>("Star", "Star");
    Start();
    EXPECT_FALSE(Guarded(sunCore));
    EXPECT_TRUE(Guarded(moonCore));
    EXPECT_EQ(Grouped("Star"), 0);
    // No listener on the glyph's destruction shows that the unknown key was skipped entirely, not
    // grouped under another name.
    EXPECT_EQ(GlyphOf(unknown)->onDestroyed.Count(), 0);
}

TEST_F(ArcaneTest, DestroyingTheLastLivingScalesGlyphOpensTheCoresOnlyAtTheNextGroupChange) {
    auto core = Glyphed<DM::BeastCore>("Core", "Sun");
    auto last = Glyphed<DM::BeastScale>("Last", "Sun");
    auto other = Glyphed<DM::BeastScale>("Other", "Moon");
    Start();
    ASSERT_TRUE(Guarded(core));
    const int handlers = Handlers(last->entity()->onDie);

    // Leaving the group and dropping the death handler happen at once, but the core's flag is not
    // worked out again here, so it stays guarded with an empty Sun group.
    GlyphOf(last)->Destroy();
    EXPECT_EQ(Grouped("Sun"), 0);
    EXPECT_EQ(Handlers(last->entity()->onDie), handlers - 1);
    EXPECT_TRUE(Guarded(core));
    Step();
    EXPECT_FALSE(GlyphOf(last));

    // The dying scale is a Moon one, yet its death also brings the Sun core up to date.
    Kill(other);
    EXPECT_FALSE(Guarded(core));
}

TEST_F(ArcaneTest, AScaleWhoseGlyphWentSilentlyLeavesItsGroupsWhenItDies) {
    auto core = Glyphed<DM::BeastCore>("Core", "Sun");
    auto silent = Glyphed<DM::BeastScale>("Silent", "Sun");
    Start();
    const int handlers = Handlers(silent->entity()->onDie);
    const int revivers = Handlers(silent->entity()->onResurrect);
    // Unlike Destroy on the glyph, this does not take the scale out of its group; that waits for
    // the scale's own death.
    Engine::Object::DestroyImmediate(GlyphOf(silent));

    Kill(silent);
    EXPECT_EQ(Grouped("Sun"), 0);
    EXPECT_EQ(Handlers(silent->entity()->onDie), handlers - 1);
    EXPECT_EQ(Handlers(silent->entity()->onResurrect), revivers - 1);
    EXPECT_FALSE(Guarded(core));
    // Both handlers went with the death, so the revival no longer reaches the arcane component and
    // cannot guard the core.
    Revive(silent);
    EXPECT_FALSE(Guarded(core));
}

TEST_F(ArcaneTest, AGlyphOnAPlainBreakableOnlyWarns) {
    auto core = Glyphed<DM::BeastCore>("Core", "Sun");
    auto plain = Glyphed<DM::BeastBreakable>("Plain", "Sun");
    // Capturing has to begin before Start, since the warning comes while the groups are built.
    Testing::LogCapture logs;
    Start();
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1);
    EXPECT_FALSE(Guarded(core));
    GlyphOf(plain)->Destroy();
    EXPECT_FALSE(Guarded(core));
}

} // namespace
} // namespace AttackTests
