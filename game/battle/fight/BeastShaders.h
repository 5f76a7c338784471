#pragma once
// BeastShaders: feeds one beast tile's shader through a single property block
// applied to the tile's inner mesh renderer, so tiles sharing a material still
// look different: the scale textures, the barrier tiling and tint, the tile's
// rotation, an effect centre, and the transient flash, glow, acid and poison
// values.
//
// In play the component stays disabled until the fight starts, then refreshes
// the block every frame except while the beast waits in its ready state.
// Glow runs are coroutines of this component: deactivating the object stops
// them, disabling the component does not. The newest run wins through
// glowCounter and restores nothing.
#include <cstdint>
#include <optional>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

namespace DM {

class TileData;
class BeastTileAppearance;
namespace Battle {
class Beast;
}

class BeastShaders : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastShaders, MonoBehaviour)
public:
    // The shader's property identifiers, made once per run of the program.
    struct PropertyIDs {
        int32_t BarrierColor;
        int32_t FlashColor;
        int32_t FlashAmount;
        int32_t AcidVisible;
        int32_t PoisonAmount;
        int32_t GlassAngle;
        int32_t GlassParam;
        int32_t ThornAngle;
        int32_t ThornParam;
        int32_t RustSize;
        int32_t RustVector;
        int32_t RustParamA;
        int32_t RustParamB;
        int32_t TileRotation;
        int32_t EffectCenterLocal;
        int32_t EffectCenterScreen;
        int32_t BarrierRotation;
        int32_t BarrierTiling;
        int32_t BarrierOffset;
    };
    static const PropertyIDs& IDs();
    static int32_t FlashColorID() { return IDs().FlashColor; }
    static int32_t FlashAmountID() { return IDs().FlashAmount; }

    BeastShaders() = default;

    // Serialized designer values.
    Engine::Ref<Engine::Transform> effectCenter;
    float glassAngle = 0.0f;
    float glassParam = 0.0f;
    float thornAngle = 0.0f;
    float thornParam = 1.0f;
    float rustSize = 0.0f;
    float rustParamA = 7.39f;
    float rustParamB = -0.44f;
    Engine::Vector2 rustVector;
    bool uniformScale = true;
    bool flipX = false;
    bool flipY = false;
    Engine::Vector2 tiling{1.0f, 1.0f};
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float rotation = 0.0f;

    // Serial number of the latest glow run; an older run stops when it moved on.
    int32_t glowCounter = 0;
    // Found on the first refresh.
    Engine::Ref<TileData> tileData;
    // The fight's beast, set when the fight starts.
    Engine::Ref<Battle::Beast> beast;

    // The block, created on first request.
    Engine::MaterialPropertyBlock& matBlock();
    // The inner mesh renderer of the Tile on this object, cached once found;
    // null while there is none (the next request looks again).
    Engine::Ref<Engine::MeshRenderer> innerRenderer();
    // The BeastTileAppearance of this object, cached once found.
    Engine::Ref<BeastTileAppearance> tileAppearance();

    // The refresh: type values, rotation, effect centre, then applied.
    void ApplyShaders();
    // Applies the block to the inner renderer (nothing without one).
    void ApplyMaterialBlock();
    void SetAcidVisible(bool visible);
    void SetPoisonVisible(bool visible);
    // Shows the inner mesh, fades the poison from 1 to 0 over `duration`
    // (engine time, cubic ease-in), then hides the inner mesh again. A
    // failure only faults the task.
    Engine::Task<> FlashPoison(float duration);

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

    // Stores the fight's beast and enables the component. A failure only
    // faults the task.
    Engine::Task<> OnFightStart();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::optional<Engine::MaterialPropertyBlock> matBlock_;
    Engine::Ref<Engine::MeshRenderer> innerRenderer_;
    Engine::Ref<BeastTileAppearance> tileAppearance_;
    bool subscribed_ = false;
};

} // namespace DM
