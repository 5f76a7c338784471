/*
 * Spreads four corner colours over a mesh by vertex position and animates them by overwriting the
 * corners. Flash and blink both work the same way: they keep the plain colours in savedColors, set
 * new corners and rebuild the colour stream. The two share savedColors, so the plain colours are
 * taken from the corners only while neither effect runs. A run compares its own number with the
 * counter after it wakes, and ends when a newer run has started.
 */
#include "game/battle/fight/ColorMesh.h"

#include <limits>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "game/battle/fight/World.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

using Engine::Color;
using Engine::Mesh;
using Engine::Ref;

ENGINE_DEFINE_TYPE(ColorMesh, "DM") {
    type.Requires<Engine::MeshFilter>();
    type.Field("tlColor", &ColorMesh::tlColor);
    type.Field("trColor", &ColorMesh::trColor);
    type.Field("blColor", &ColorMesh::blColor);
    type.Field("brColor", &ColorMesh::brColor);
}

namespace {
constexpr float kBlinkSeconds = 0.75f;
constexpr float kBlinkTint = 0.25f;

// The share of `value` between min and max; 0 when the extent is empty.
float Share(float value, float min, float max) {
    // Share(3, 1, 5) is 2 / 4 = 0.5. A mesh that is flat along an axis has an extent of 0, and the
    // test avoids that division.
    const float extent = max - min;
    return extent > 0.0f ? (value - min) / extent : 0.0f;
}
} // namespace

void ColorMesh::Awake() {
    KeSerializeMesh::Awake();
    filter_ = GetComponent<Engine::MeshFilter>();
}

void ColorMesh::OnValidate() {
    if (!meshFilter()) meshFilter(GetComponent<Engine::MeshFilter>());
    if (!meshRenderer()) meshRenderer(GetComponent<Engine::MeshRenderer>());
}

void ColorMesh::RefreshMesh() {
    Ref<Engine::MeshFilter> filter = GetComponent<Engine::MeshFilter>();
    Ref<Mesh> shared = filter ? filter->sharedMesh() : Ref<Mesh>();
    if (!shared) throw Engine::InvalidOperationException("Refresh Meshes needs a mesh in the MeshFilter.");
    // The geometry is copied so that the mesh shared so far stays unchanged. Colours are not
    // copied, since RebuildColors writes them; it reads the mesh member, which is why that is
    // assigned first.
    std::shared_ptr<Mesh> copy = Mesh::New();
    copy->vertices(shared->vertices());
    copy->triangles(shared->triangles());
    copy->normals(shared->normals());
    copy->uv(shared->uv());
    meshHold_ = copy;
    mesh = Ref<Mesh>(copy);
    filter->sharedMesh(mesh);
    RebuildColors();
    SaveMesh();
}

void ColorMesh::RebuildColors() {
    KeSerializeMesh::RebuildColors();
    std::vector<Engine::Vector3> vertices;
    if (mesh) vertices = mesh->vertices();
    // The bounds start inverted so that the first vertex replaces them. The upper ones use -max()
    // because min() of a float is its smallest positive value, not its lowest. Without vertices
    // both loops are skipped and an empty stream is built.
    float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
    for (const auto& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    std::vector<Color> colors;
    colors.reserve(vertices.size());
    for (const auto& v : vertices) {
        const float u = Share(v.x, minX, maxX);
        const float w = Share(v.y, minY, maxY);
        // With x at a quarter of the width, u is 0.25 and the top edge is 75 % trColor and 25 %
        // tlColor; w then blends from the bottom edge to the top one.
        const Color top = Color::Lerp(trColor, tlColor, u);
        const Color bottom = Color::Lerp(brColor, blColor, u);
        colors.push_back(Color::Lerp(bottom, top, w));
    }
    // The renderer holds the stream; the one it replaces is released here.
    std::shared_ptr<Mesh> stream = Mesh::New();
    stream->vertices(vertices);
    stream->colors(colors);
    stream->UploadMeshData(true);
    colorStream_ = stream;
    if (meshRenderer()) meshRenderer()->additionalVertexStreams(Ref<Mesh>(stream));

    // Outside play the colours are also written into the shared mesh and saved. In play they stay
    // in this renderer's stream, as other instances may show the same mesh.
    if (!Engine::Application::isPlaying() && filter_ && filter_->sharedMesh() && filter_->sharedMesh()->isReadable()) {
        filter_->sharedMesh()->colors(colors);
        SaveMesh();
    }
}

void ColorMesh::SaveCorners() { savedColors = {tlColor, trColor, blColor, brColor}; }

void ColorMesh::SetCorners(Color tl, Color tr, Color bl, Color br) {
    tlColor = tl;
    trColor = tr;
    blColor = bl;
    brColor = br;
}

void ColorMesh::Flash(Color color, float duration, std::optional<Color> baseColor) {
    if (duration == 0.0f || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(FlashRun(color, duration, baseColor));
}

Engine::Coroutine ColorMesh::FlashRun(Color color, float duration, std::optional<Color> baseColor) {
    // A given base replaces the saved colours even in the middle of another effect. Otherwise the
    // corners are saved only when no effect runs, since they would hold a tint and not the plain
    // colours.
    if (baseColor)
        savedColors = {*baseColor, *baseColor, *baseColor, *baseColor};
    else if (!isFlashing && !isBlinking)
        SaveCorners();
    isFlashing = true;
    const int32_t run = ++flashCounter;
    SetCorners(color, color, color, color);
    RebuildColors();
    co_yield nullptr;
    // The older run leaves without clearing isFlashing, because the flag now belongs to the newer
    // run.
    if (flashCounter != run) co_return;
    float elapsed = 0.0f;
    if (duration <= 0.0f) {
        isFlashing = false;
        co_return;
    }
    do {
        elapsed += World::deltaTime();
        // Clamping lets the last step reach exactly 1 when a frame overshoots: 0.55 s elapsed of
        // 0.5 s gives 1, not 1.1.
        const float t = Engine::Mathf::Clamp01(elapsed / duration);
        const float f = Kelmo::ZeRere::SmoothOut(t);
        SetCorners(Color::Lerp(color, savedColors[0], f), Color::Lerp(color, savedColors[1], f),
                   Color::Lerp(color, savedColors[2], f), Color::Lerp(color, savedColors[3], f));
        RebuildColors();
        co_yield nullptr;
        if (flashCounter != run) co_return;
    } while (elapsed < duration);
    isFlashing = false;
}

Engine::CoroutineHandle ColorMesh::StartBlink(Color color) { return StartCoroutine(BlinkRun(color)); }

Engine::Coroutine ColorMesh::BlinkRun(Color color) {
    if (!isBlinking && !isFlashing) SaveCorners();
    isBlinking = true;
    const int32_t run = ++blinkCounter;
    bool on = false;
    while (true) {
        on = !on;
        if (on)
            SetCorners(Color::Lerp(savedColors[0], color, kBlinkTint), Color::Lerp(savedColors[1], color, kBlinkTint),
                       Color::Lerp(savedColors[2], color, kBlinkTint), Color::Lerp(savedColors[3], color, kBlinkTint));
        else
            SetCorners(savedColors[0], savedColors[1], savedColors[2], savedColors[3]);
        RebuildColors();
        co_yield Engine::WaitForSeconds(kBlinkSeconds);
        // A stopped or replaced run wakes once more after its wait and ends here before touching
        // the corners.
        if (blinkCounter != run) co_return;
    }
}

void ColorMesh::StopBlink() {
    if (!isBlinking) return;
    // Raising the counter is what ends the waiting BlinkRun.
    ++blinkCounter;
    isBlinking = false;
    // A running flash eases to the same saved colours by itself; restoring them here would cut it
    // short.
    if (isFlashing) return;
    SetCorners(savedColors[0], savedColors[1], savedColors[2], savedColors[3]);
    RebuildColors();
}

// Goes through StopBlink so that the blink's tint does not remain in the corners.
void ColorMesh::OnDisable() { StopBlink(); }

} // namespace DM
