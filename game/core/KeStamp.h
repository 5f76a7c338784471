#pragma once
// KeStamp: one pooled floating text stamp. Spawn shows it at a world point
// (kept inside an optional clamp area), styles its text, and starts Float:
// after one frame (so the text has its bounds) it rises with an ease-out
// while growing to full size, then fades out in place, then frees itself
// (inactive, inUse false) for the pool.
#include <memory>
#include <optional>

#include "engine/async/Coroutine.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/textmesh/TextMeshPro.h"
#include "game/core/StampInfo.h"

namespace DM {

class KeStamp : public Engine::MonoBehaviour {
    ENGINE_TYPE(KeStamp, MonoBehaviour)
public:
    KeStamp() = default;

    // Showing; the pool hands out only stamps where it is false.
    bool inUse = false;
    // The camera that sees the world position (optional).
    Engine::Ref<Engine::Camera> sourceCamera;
    // The camera that renders the stamp (optional).
    Engine::Ref<Engine::Camera> targetCamera;

    // The object's text component, looked up on first use.
    Engine::Ref<Engine::TextMeshPro> text();

    // A null info is an ArgumentNullException.
    void Spawn(std::shared_ptr<StampInfo> info, Engine::Vector3 position, Engine::Color color,
               std::optional<Engine::Rect> clampArea);
    // Without a target camera, the position; otherwise the world point of
    // the target camera over the source camera's screen point of it.
    Engine::Vector3 TranslatePos(Engine::Vector3 position) const;
    // Keeps a stamp of the text's current size whole inside the area, half
    // its size in from every edge. The area may run either way on each axis
    // (the arena's runs with y down, min.y its upper edge).
    Engine::Vector3 ClampPos(Engine::Vector3 position, const std::optional<Engine::Rect>& clampArea);

    Engine::Coroutine Float(Engine::Vector3 position, Engine::Color color, std::shared_ptr<StampInfo> info,
                            std::optional<Engine::Rect> clampArea);

private:
    Engine::Ref<Engine::TextMeshPro> text_;
};

} // namespace DM
