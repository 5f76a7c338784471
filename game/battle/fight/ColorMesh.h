#pragma once
// ColorMesh: a mesh whose vertices take a four-corner colour gradient, with
// a fading flash and a slow blink. The colours go to the renderer's
// additional vertex stream, so instances share the geometry; every rebuild
// replaces that stream mesh and the replaced one is released.
//
// The flash runs on the game clock (it freezes with it); the blink waits on
// engine time. Newer runs of the same kind win through their counters.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/async/Coroutine.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/core/KeSerializeMesh.h"

namespace DM {

class ColorMesh : public KeSerializeMesh {
    ENGINE_TYPE(ColorMesh, KeSerializeMesh)
public:
    ColorMesh() = default;

    // Serialized corners: tl at the largest x and y, tr at the smallest x
    // and largest y, bl at the largest x and smallest y, br at the smallest
    // x and y.
    Engine::Color tlColor = Engine::Color::white();
    Engine::Color trColor = Engine::Color::white();
    Engine::Color blColor = Engine::Color::white();
    Engine::Color brColor = Engine::Color::white();

    int32_t blinkCounter = 0;
    int32_t flashCounter = 0;
    bool isFlashing = false;
    bool isBlinking = false;
    // The designer colours kept while a flash or blink overwrites the corners
    // (tl, tr, bl, br).
    std::array<Engine::Color, 4> savedColors{};

    // Editor command: copies the filter's mesh into a new one, shows it,
    // rebuilds the colours and stores it.
    void RefreshMesh();
    // Editor: fills the missing component caches.
    void OnValidate();

    void RebuildColors() override;

    // Jumps to `color` and eases back to the saved (or given base) colours
    // over `duration` of game time. Nothing for a duration of 0 or on an
    // inactive object.
    void Flash(Engine::Color color, float duration, std::optional<Engine::Color> baseColor = std::nullopt);
    // Alternates every 0.75 s between a 25 % tint towards `color` and the
    // plain colours, starting with the tint.
    Engine::CoroutineHandle StartBlink(Engine::Color color);
    void StopBlink();

    // The colour-stream mesh last handed to the renderer.
    Engine::Ref<Engine::Mesh> colorStream() const { return Engine::Ref<Engine::Mesh>(colorStream_); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Coroutine FlashRun(Engine::Color color, float duration, std::optional<Engine::Color> baseColor);
    Engine::Coroutine BlinkRun(Engine::Color color);
    void SaveCorners();
    void SetCorners(Engine::Color tl, Engine::Color tr, Engine::Color bl, Engine::Color br);

    Engine::Ref<Engine::MeshFilter> filter_;
    std::shared_ptr<Engine::Mesh> colorStream_;
};

} // namespace DM
