// The colour gradient mesh: corners, the flash on the game clock, the blink
// on engine time, and the colour stream it replaces on every rebuild.
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "game/battle/fight/ColorMesh.h"
#include "game/battle/fight/World.h"
#include "EffectsFixture.h"

namespace EffectsTests {
namespace {

using DM::ColorMesh;
using Engine::Color;

// Each test starts from a mesh that is already built and one frame old, with white corners, so
// other colours come from the test itself.
class ColorMeshTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Ref<GameObject> go = GameObject::New("Glow");
        mesh = go->AddComponent<ColorMesh>();
        // A square of four corners: (+,+) (-,+) (+,-) (-,-).
        mesh->savedMesh = true;
        // The fifth vertex sits in the centre and belongs to no triangle; it shows how a colour is
        // blended along both axes.
        mesh->vertices = {Vector3(1.0f, 1.0f, 0.0f), Vector3(-1.0f, 1.0f, 0.0f), Vector3(1.0f, -1.0f, 0.0f),
                          Vector3(-1.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)};
        mesh->triangles = {0, 2, 1, 1, 2, 3};
        mesh->ForceUpdate();
        Step();
    }
    Ref<ColorMesh> mesh;
};

std::vector<Color> Gradient(const ColorMesh& m) { return {m.tlColor, m.trColor, m.blColor, m.brColor}; }

// The left colours land on the corners with positive x, the right ones on those with negative x.
// The centre is halfway on both axes: top (1, 0.5, 0.5) and bottom (0.5, 0.5, 1) blend to (0.75,
// 0.5, 0.75).
TEST_F(ColorMeshTest, TheGradientPutsEachCornerColourAtItsCorner) {
    mesh->tlColor = Color::red();
    mesh->blColor = Color::blue();
    // Outside play the colours also go into the stored mesh, where they can be read.
    Engine::Application::isPlaying(false);
    mesh->RebuildColors();
    // The flag is global, so it is put back before the checks; the next rebuild then takes the
    // in-play path and leaves a stream.
    Engine::Application::isPlaying(true);
    const Color top = Color::Lerp(Color::white(), Color::red(), 0.5f);
    const Color bottom = Color::Lerp(Color::white(), Color::blue(), 0.5f);
    EXPECT_EQ(mesh->colors, (std::vector<Color>{Color::red(), Color::white(), Color::blue(), Color::white(),
                                                Color::Lerp(bottom, top, 0.5f)}));

    mesh->RebuildColors();
    Ref<Engine::Mesh> stream = mesh->colorStream();
    ASSERT_TRUE(stream);
    EXPECT_EQ(mesh->meshRenderer()->additionalVertexStreams().identity(), stream.identity());
    EXPECT_EQ(stream->vertexCount(), 5);
    EXPECT_FALSE(stream->isReadable()) << "uploaded for drawing only";
}

// A Ref turns false once its object is destroyed, which is how the release shows here.
TEST_F(ColorMeshTest, EveryRebuildReleasesTheStreamItReplaces) {
    Ref<Engine::Mesh> first = mesh->colorStream();
    ASSERT_TRUE(first);
    mesh->Flash(Color::red(), 0.5f);
    Step(10);
    EXPECT_FALSE(first) << "the old stream is gone";
    Ref<Engine::Mesh> current = mesh->colorStream();
    // At 0.025 s of game time a frame the flash lasts 20 frames, so this eleventh one still
    // rebuilds the colours.
    Step();
    EXPECT_FALSE(current);
    EXPECT_TRUE(mesh->colorStream());
}

TEST_F(ColorMeshTest, AFlashJumpsToItsColourAndEasesBackOnTheGameClock) {
    mesh->trColor = Color::blue();
    mesh->Flash(Color::red(), 0.2f);
    EXPECT_TRUE(mesh->isFlashing);
    EXPECT_EQ(Gradient(*mesh), (std::vector<Color>{Color::red(), Color::red(), Color::red(), Color::red()}));
    DM::World::Freeze();
    Step(10);
    EXPECT_EQ(mesh->tlColor, Color::red()) << "a frozen game clock holds the flash";
    DM::World::Unfreeze();
    Step();
    // Game time runs at 1.5 x engine time: one frame in, t = 0.025 / 0.2.
    const float t = 1.5f / 60.0f / 0.2f;
    // The ease-out is quick at first: t = 0.125 gives f = 0.125 x 1.875 = 0.234.
    const float f = t * (2.0f - t);
    EXPECT_EQ(mesh->trColor, Color::Lerp(Color::red(), Color::blue(), f));
    // The flash needs eight unfrozen frames, so it is over by now, and each corner is back at its
    // own colour.
    Step(10);
    EXPECT_FALSE(mesh->isFlashing);
    EXPECT_EQ(mesh->tlColor, Color::white());
    EXPECT_EQ(mesh->trColor, Color::blue());
}

TEST_F(ColorMeshTest, AFlashOfNoTimeOrOnAnInactiveObjectDoesNothing) {
    mesh->Flash(Color::red(), 0.0f);
    EXPECT_FALSE(mesh->isFlashing);
    mesh->gameObject()->SetActive(false);
    mesh->Flash(Color::red(), 1.0f);
    EXPECT_FALSE(mesh->isFlashing);
    EXPECT_EQ(mesh->tlColor, Color::white());
}

TEST_F(ColorMeshTest, AFlashEasesBackToAGivenBase) {
    // The third argument replaces the saved corner colours as the end of the ease.
    mesh->Flash(Color::red(), 0.1f, Color::green());
    Step(10);
    EXPECT_EQ(Gradient(*mesh), (std::vector<Color>{Color::green(), Color::green(), Color::green(), Color::green()}));
}

TEST_F(ColorMeshTest, ABlinkAlternatesEveryThreeQuartersOfASecond) {
    mesh->StartBlink(Color::black());
    const Color tint = Color::Lerp(Color::white(), Color::black(), 0.25f);
    EXPECT_EQ(mesh->tlColor, tint);
    // 44 frames are 0.733 s, just short of the switch at 0.75 s. On the game clock the switch
    // would already come at frame 30.
    Step(44);
    EXPECT_EQ(mesh->tlColor, tint);
    Step();
    EXPECT_EQ(mesh->tlColor, Color::white());
    Step(45);
    EXPECT_EQ(mesh->tlColor, tint);
    // The corners are tinted at this moment, so the return to white is the work of the stop and
    // needs no frame.
    mesh->StopBlink();
    EXPECT_FALSE(mesh->isBlinking);
    EXPECT_EQ(mesh->tlColor, Color::white());
    Step(100);
    EXPECT_EQ(mesh->tlColor, Color::white()) << "the stopped run never writes again";
}

TEST_F(ColorMeshTest, ABlinkDuringAFlashKeepsTheSavedColoursAndLeavesTheCornersToTheFlash) {
    mesh->Flash(Color::red(), 1.0f);
    Step(2);
    mesh->StartBlink(Color::black());
    // Two frames in, the corners are still nearly red; saving them again here would make the flash
    // end on that colour.
    EXPECT_EQ(mesh->savedColors[0], Color::white()) << "the flash's saved colours stay";
    mesh->StopBlink();
    EXPECT_NE(mesh->tlColor, Color::white()) << "the flash still owns the corners";
    // The flash takes 40 frames in all, so it has run out and written the saved white.
    Step(60);
    EXPECT_EQ(mesh->tlColor, Color::white());
}

TEST_F(ColorMeshTest, DisablingTheMeshEndsItsBlink) {
    mesh->StartBlink(Color::black());
    mesh->enabled(true);
    // Disabling restores the corners at once, without a call to StopBlink or a frame in between.
    mesh->enabled(false);
    EXPECT_FALSE(mesh->isBlinking);
    EXPECT_EQ(mesh->tlColor, Color::white());
}

} // namespace
} // namespace EffectsTests
