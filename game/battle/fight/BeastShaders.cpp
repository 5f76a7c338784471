#include "game/battle/fight/BeastShaders.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "game/battle/beast/Tile.h"

namespace DM {

using Engine::Color;
using Engine::Ref;

ENGINE_DEFINE_TYPE(BeastShaders, "DM") {}

int32_t BeastShaders::FlashColorID() {
    static const int32_t id = Engine::Shader::PropertyToID("_FlashColor");
    return id;
}

int32_t BeastShaders::FlashAmountID() {
    static const int32_t id = Engine::Shader::PropertyToID("_FlashAmount");
    return id;
}

Engine::MaterialPropertyBlock& BeastShaders::matBlock() {
    if (!matBlock_) matBlock_.emplace();
    return *matBlock_;
}

Ref<Engine::MeshRenderer> BeastShaders::innerRenderer() {
    if (!innerRenderer_) {
        Ref<Tile> tile = GetComponent<Tile>();
        if (tile && tile->innerTile) innerRenderer_ = tile->innerTile->GetComponent<Engine::MeshRenderer>();
    }
    return innerRenderer_;
}

void BeastShaders::ApplyMaterialBlock() {
    Ref<Engine::MeshRenderer> renderer = innerRenderer();
    if (renderer) renderer->SetPropertyBlock(matBlock());
}

Engine::CoroutineHandle BeastShaders::Flash(Color color, float duration, float from, float to) {
    matBlock().SetColor(FlashColorID(), color);
    ApplyMaterialBlock();
    return StartCoroutine(GlowCo(color, duration, from, to));
}

Engine::CoroutineHandle BeastShaders::Glow(Color color, float duration, float from, float to) {
    return StartCoroutine(GlowCo(color, duration, from, to));
}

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
        matBlock().SetColor(FlashColorID(), Color::Lerp(Color::clear(), color, v));
        matBlock().SetFloat(FlashAmountID(), v);
        ApplyMaterialBlock();
        co_yield nullptr;
    }
}

void BeastShaders::ClearFlash() {
    matBlock().SetColor(FlashColorID(), Color::clear());
    ApplyMaterialBlock();
}

} // namespace DM
