/*
 * Inspector fields, status setters and glow runs each write their own entries into one property
 * block, and ApplyMaterialBlock then hands the whole block to the inner renderer. Nothing here
 * empties the block, so a value stays until the same entry is written again; this is why the
 * per-frame refresh in ApplyShaders leaves acid, poison and flash untouched. Start subscribes to
 * the fight and switches the component off, OnFightStart stores the beast and switches it on, and
 * Update drives the refresh from then on. FlashAmount is shared by FlashPoison and the glow runs,
 * so when they overlap the last writer wins.
 */
#include "game/battle/fight/BeastShaders.h"

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "engine/render/Vector4.h"
#include "engine/tween/Tweens.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/BeastTileAppearance.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/WorldCamera.h"
#include "game/data/BeastAppearanceData.h"

namespace DM {

using Engine::Color;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// The public members glowCounter, tileData and beast are not registered, because they are filled
// at run time.
ENGINE_DEFINE_TYPE(BeastShaders, "DM") {
    type.Field("effectCenter", &BeastShaders::effectCenter);
    type.Field("glassAngle", &BeastShaders::glassAngle);
    type.Field("glassParam", &BeastShaders::glassParam);
    type.Field("thornAngle", &BeastShaders::thornAngle);
    type.Field("thornParam", &BeastShaders::thornParam);
    type.Field("rustSize", &BeastShaders::rustSize);
    type.Field("rustParamA", &BeastShaders::rustParamA);
    type.Field("rustParamB", &BeastShaders::rustParamB);
    type.Field("rustVector", &BeastShaders::rustVector);
    type.Field("uniformScale", &BeastShaders::uniformScale);
    type.Field("flipX", &BeastShaders::flipX);
    type.Field("flipY", &BeastShaders::flipY);
    type.Field("tiling", &BeastShaders::tiling);
    type.Field("scale", &BeastShaders::scale);
    type.Field("offsetX", &BeastShaders::offsetX);
    type.Field("offsetY", &BeastShaders::offsetY);
    type.Field("rotation", &BeastShaders::rotation);
}

namespace {
using FightStartHandler = Engine::Delegate<Engine::Task<>()>;

Vector4 Four(Vector2 v) { return Vector4(v.x, v.y, 0.0f, 0.0f); }
Vector4 Four(Vector3 v) { return Vector4(v.x, v.y, v.z, 0.0f); }
} // namespace

// The initialisers are matched to PropertyIDs by position, and every member is an int32_t, so a
// swapped pair would still compile and send values to the wrong property. Keep both lists in the
// same order. The local static delays the lookups until the first call.
const BeastShaders::PropertyIDs& BeastShaders::IDs() {
    static const PropertyIDs ids{
        Engine::Shader::PropertyToID("_BarrierColor"),      Engine::Shader::PropertyToID("_FlashColor"),
        Engine::Shader::PropertyToID("_FlashAmount"),       Engine::Shader::PropertyToID("_AcidVisible"),
        Engine::Shader::PropertyToID("_PoisonAmount"),      Engine::Shader::PropertyToID("_GlassAngle"),
        Engine::Shader::PropertyToID("_GlassParam"),        Engine::Shader::PropertyToID("_ThornAngle"),
        Engine::Shader::PropertyToID("_ThornParam"),        Engine::Shader::PropertyToID("_RustSize"),
        Engine::Shader::PropertyToID("_RustVector"),        Engine::Shader::PropertyToID("_RustParamA"),
        Engine::Shader::PropertyToID("_RustParamB"),        Engine::Shader::PropertyToID("_TileRotation"),
        Engine::Shader::PropertyToID("_EffectCenterLocal"), Engine::Shader::PropertyToID("_EffectCenterScreen"),
        Engine::Shader::PropertyToID("_BarrierRotation"),   Engine::Shader::PropertyToID("_BarrierTiling"),
        Engine::Shader::PropertyToID("_BarrierOffset"),
    };
    return ids;
}

Engine::MaterialPropertyBlock& BeastShaders::matBlock() {
    if (!matBlock_) matBlock_.emplace();
    return *matBlock_;
}

Ref<Engine::MeshRenderer> BeastShaders::innerRenderer() {
    if (!innerRenderer_) {
        Ref<Tile> tile = GetComponent<Tile>();
        // An object without a Tile, or a Tile without an inner tile, leaves the cache empty, so
        // callers must test the result.
        if (tile && tile->innerTile) innerRenderer_ = tile->innerTile->GetComponent<Engine::MeshRenderer>();
    }
    return innerRenderer_;
}

Ref<BeastTileAppearance> BeastShaders::tileAppearance() {
    if (!tileAppearance_) tileAppearance_ = GetComponent<BeastTileAppearance>();
    return tileAppearance_;
}

// Outside play this returns before switching the component off, so Update can keep refreshing the
// tile while it is being edited.
void BeastShaders::Start() {
    if (!Engine::Application::isPlaying()) return;
    Ref<FightManager> fight = FightManager::I();
    if (fight) {
        fight->onFightStart->Add(FightStartHandler(this, &BeastShaders::OnFightStart));
        // Remembers that the handler was really added, so OnDestroy removes nothing when no fight
        // manager was found here.
        subscribed_ = true;
    }
    enabled(false);
}

void BeastShaders::OnDestroy() {
    if (!Engine::Application::isPlaying() || !subscribed_) return;
    Ref<FightManager> fight = FightManager::I();
    if (fight) fight->onFightStart->Remove(FightStartHandler(this, &BeastShaders::OnFightStart));
}

// Refreshes at once on enabling, because Update skips its refresh if the beast is already in the
// ready state and the block would otherwise stay unfilled.
void BeastShaders::OnEnable() {
    if (Engine::Application::isPlaying()) ApplyShaders();
}

// Only the refresh pauses in the ready state: glow runs, poison fades and the setters apply the
// block themselves. With no beast stored the refresh goes on.
void BeastShaders::Update() {
    // The tiles do not move while the beast waits ready.
    if (Engine::Application::isPlaying() && beast && beast->state() == Battle::BeastTurnState::Ready) return;
    ApplyShaders();
}

Engine::Task<> BeastShaders::OnFightStart() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("The tile shaders start without a fight manager.");
    // The beast is stored before enabling, so the ready check in Update works from the first
    // frame.
    beast = fight->beast();
    enabled(true);
    co_return;
}

void BeastShaders::ApplyShaders() {
    // Outside play nothing is computed without a renderer to show it. In play the block is filled
    // anyway, and ApplyMaterialBlock looks for the renderer again.
    if (!Engine::Application::isPlaying() && !innerRenderer()) return;
    if (!tileData) tileData = GetComponent<TileData>();
    if (!tileData) return;
    const PropertyIDs& id = IDs();
    Engine::MaterialPropertyBlock& block = matBlock();
    // Only the entries of the tile's own type are written. If the type changes at run time,
    // entries of the former type stay in the block.
    switch (tileData->type) {
        case TileType::Scale:
            block.SetFloat(id.GlassAngle, glassAngle);
            block.SetFloat(id.GlassParam, glassParam);
            block.SetFloat(id.ThornAngle, thornAngle);
            block.SetFloat(id.ThornParam, thornParam);
            block.SetVector(id.RustVector, Four(rustVector));
            block.SetFloat(id.RustSize, rustSize);
            block.SetFloat(id.RustParamA, rustParamA);
            block.SetFloat(id.RustParamB, rustParamB);
            break;
        case TileType::Barrier: {
            // The flag decides which fields are the source. When set, scale and flips give the
            // tiling: scale 0.25 with flipX gives (-0.75, 0.75), and scale 1 gives zero tiling.
            // When clear, the tiling gives the others: (-0.75, 0.5) yields scale 0.25, flipX true
            // and flipY false. The size of tiling.y is not kept in scale, so setting the flag
            // again would turn that tiling into (-0.75, 0.75).
            if (uniformScale) {
                const float sx = flipX ? -1.0f : 1.0f;
                const float sy = flipY ? -1.0f : 1.0f;
                tiling = Vector2(sx * (1.0f - scale), sy * (1.0f - scale));
            } else {
                scale = 1.0f - std::fabs(tiling.x);
                flipX = tiling.x < 0.0f;
                flipY = tiling.y < 0.0f;
            }
            block.SetFloat(id.BarrierRotation, rotation);
            block.SetVector(id.BarrierTiling, Four(tiling));
            block.SetVector(id.BarrierOffset, Four(Vector2(offsetX, offsetY)));
            Ref<BeastTileAppearance> appearance = tileAppearance();
            // The colour comes from the data last propagated to the tile. Without data the entry
            // is not written, so an earlier tint remains.
            if (appearance && appearance->appearanceData) block.SetColor(id.BarrierColor, appearance->appearanceData->color);
            break;
        }
        default:
            break;
    }
    block.SetFloat(id.TileRotation, transform()->eulerAngles().z);
    // The same point is written in two spaces, relative to the inner mesh and on the screen. Both
    // change when the tile or the camera moves, which is why they are recomputed on each refresh.
    // Each half is skipped on its own when its renderer or camera is missing.
    if (effectCenter) {
        Ref<Engine::MeshRenderer> renderer = innerRenderer();
        const Vector3 centre = effectCenter->position();
        if (renderer) block.SetVector(id.EffectCenterLocal, Four(renderer->transform()->InverseTransformPoint(centre)));
        Ref<WorldCamera> camera = WorldCamera::I();
        if (camera) block.SetVector(id.EffectCenterScreen, Four(camera->GetScreenPos(centre)));
    }
    ApplyMaterialBlock();
}

void BeastShaders::ApplyMaterialBlock() {
    Ref<Engine::MeshRenderer> renderer = innerRenderer();
    if (renderer) renderer->SetPropertyBlock(matBlock());
}

void BeastShaders::SetAcidVisible(bool visible) {
    matBlock().SetFloat(IDs().AcidVisible, visible ? 1.0f : 0.0f);
    ApplyMaterialBlock();
}

void BeastShaders::SetPoisonVisible(bool visible) {
    // The steady poison look uses 0.7, below the peak of 1 in FlashPoison. That fade ends at 0, so
    // a tile that should still look poisoned afterwards needs this call again.
    matBlock().SetFloat(IDs().PoisonAmount, visible ? 0.7f : 0.0f);
    ApplyMaterialBlock();
}

// A missing renderer is an error at the start, since there would be nothing to show. The start
// values are applied before the tween begins, so the mesh does not appear with old ones.
Engine::Task<> BeastShaders::FlashPoison(float duration) {
    Ref<Engine::MeshRenderer> renderer = innerRenderer();
    if (!renderer) throw Engine::NullReferenceException("The poison flash needs the tile's inner renderer.");
    renderer->gameObject()->SetActive(true);
    matBlock().SetFloat(IDs().FlashAmount, 0.0f);
    matBlock().SetFloat(IDs().PoisonAmount, 1.0f);
    ApplyMaterialBlock();
    // Both lambdas share this number: the setter stores what the getter later returns. It is kept
    // on the heap so that it lives as long as either lambda.
    auto value = std::make_shared<float>(1.0f);
    Ref<Engine::Object> target(this);
    auto tween = Engine::Tweens::To<float>(
        target, [value] { return *value; },
        [this, value](float v) {
            *value = v;
            matBlock().SetFloat(IDs().PoisonAmount, v);
            ApplyMaterialBlock();
        },
        0.0f, duration);
    // The eased progress is the cube of the time fraction, so the poison lingers and then drops:
    // halfway through, the value is still 1 - 0.125 = 0.875.
    tween->SetEase(Engine::Ease::InCubic);
    Engine::Task<> done = tween->AsyncWaitForCompletion();
    co_await done;
    // FlashAmount is left at 1 after the fade and stays there until a glow run or another poison
    // flash writes it.
    matBlock().SetFloat(IDs().FlashAmount, 1.0f);
    ApplyMaterialBlock();
    // The renderer is fetched again because it may have gone during the wait; unlike at the start,
    // its absence is accepted.
    renderer = innerRenderer();
    if (renderer) renderer->gameObject()->SetActive(false);
}

Engine::CoroutineHandle BeastShaders::Flash(Color color, float duration, float from, float to) {
    // With a negative duration this is the only value written, because the loop in GlowCo never
    // runs. The new run still raises glowCounter and so ends an older one.
    matBlock().SetColor(IDs().FlashColor, color);
    ApplyMaterialBlock();
    return StartCoroutine(GlowCo(color, duration, from, to));
}

Engine::CoroutineHandle BeastShaders::Glow(Color color, float duration, float from, float to) {
    return StartCoroutine(GlowCo(color, duration, from, to));
}

// Time is added before the value is computed, and the clamp makes the last step land exactly on
// `to`. With duration 0.1, frames of 0.04 and a run from 1 to 0, elapsed is 0.04, 0.08 and 0.12, t
// is 0.4, 0.8 and 1, and v is 0.6, 0.2 and 0.
Engine::Coroutine BeastShaders::GlowCo(Color color, float duration, float from, float to) {
    const int32_t run = ++glowCounter;
    float elapsed = 0.0f;
    bool first = true;
    while (elapsed <= duration) {
        // A newer flash or glow took over: it owns the values now.
        if (!first && glowCounter != run) co_return;
        first = false;
        elapsed += Engine::Time::deltaTime();
        const float t = duration == 0.0f ? 1.0f : Engine::Mathf::Clamp01(elapsed / duration);
        const float v = from + (to - from) * t;
        matBlock().SetColor(IDs().FlashColor, Color::Lerp(Color::clear(), color, v));
        matBlock().SetFloat(IDs().FlashAmount, v);
        ApplyMaterialBlock();
        // The run resumes here on a later frame, and the counter check at the loop's top comes
        // before any write, so a replaced run cannot overwrite the newer one's values.
        co_yield nullptr;
    }
}

// FlashAmount keeps its value and a running glow is not stopped; its next step writes the colour
// again.
void BeastShaders::ClearFlash() {
    matBlock().SetColor(IDs().FlashColor, Color::clear());
    ApplyMaterialBlock();
}

} // namespace DM
