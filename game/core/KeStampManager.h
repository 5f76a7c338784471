#pragma once
// KeStampManager: the scene-surviving owner of the floating text stamps. It
// pools every stamp it ever made (children of its own object, so they survive
// scene changes with it) and hands out the first free one, making a new one
// when all are showing. The pool never shrinks.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/core/KeStamp.h"
#include "game/core/SingletonManager.h"
#include "game/core/StampInfo.h"

namespace DM {

class KeStampManager : public SingletonManager<KeStampManager> {
    ENGINE_TYPE(KeStampManager, MonoBehaviour)
public:
    KeStampManager() = default;

    // Every stamp made, in order of creation.
    std::vector<Engine::Ref<KeStamp>> stamps;

    // Shows `text` at `position` in the style of `info`. clampArea, when
    // given, keeps the stamp inside it (battle callers pass the arena).
    void Stamp(const Engine::String& text, std::shared_ptr<StampInfo> info, Engine::Color color,
               Engine::Vector3 position, const Engine::Ref<Engine::Camera>& sourceCamera = {},
               const Engine::Ref<Engine::Camera>& targetCamera = {},
               std::optional<Engine::Rect> clampArea = std::nullopt);

    // The first free stamp, or a new one at the end of the pool.
    Engine::Ref<KeStamp> GetNextStamp();
};

} // namespace DM
