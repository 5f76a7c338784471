#pragma once
// BeastShaders: feeds one beast tile's shader through a single property block
// applied to the tile's inner mesh renderer, so tiles sharing a material still
// look different.
//
// Declared ahead with the flash and glow side the tiles use; the refresh of
// the scale and barrier values completes it with its own issue.
#include <cstdint>
#include <optional>

#include "engine/async/Coroutine.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace DM {

class BeastShaders : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastShaders, MonoBehaviour)
public:
    BeastShaders() = default;

    // Serial number of the latest glow run; an older run stops when it moved on.
    int32_t glowCounter = 0;

    // Shader property identifiers, made once.
    static int32_t FlashColorID();
    static int32_t FlashAmountID();

    // The block, created on first request.
    Engine::MaterialPropertyBlock& matBlock();
    // The inner mesh renderer of the Tile on this object, cached once found;
    // null while there is none (the next request looks again).
    Engine::Ref<Engine::MeshRenderer> innerRenderer();
    // Applies the block to the inner renderer (nothing without one).
    void ApplyMaterialBlock();

    // FlashColor := color at once, then the glow run with the same arguments.
    Engine::CoroutineHandle Flash(Engine::Color color, float duration, float from, float to);
    // Starts the glow run.
    Engine::CoroutineHandle Glow(Engine::Color color, float duration, float from, float to);
    // One step per frame on engine time: FlashColor blends from transparent
    // black to `color` at v = from .. to over `duration`, FlashAmount := v.
    // A negative duration writes nothing; a duration of 0 writes v = to once.
    Engine::Coroutine GlowCo(Engine::Color color, float duration, float from, float to);
    // FlashColor := transparent black.
    void ClearFlash();

private:
    std::optional<Engine::MaterialPropertyBlock> matBlock_;
    Engine::Ref<Engine::MeshRenderer> innerRenderer_;
};

} // namespace DM
