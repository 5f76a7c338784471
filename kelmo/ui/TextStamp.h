#pragma once
// TextStamp: one pooled floating text. Spawn styles and places it and starts
// its animation: each frame it stands over the same screen spot as its world
// point (drawn by stampCamera when there is one), rises along the move curve,
// scales and fades, and once its lifetime is up it hides and is free again.
// Without a stampCamera it stands at the world point and keeps its facing.
#include <memory>

#include "engine/async/Coroutine.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/textmesh/TextMeshPro.h"
#include "kelmo/ui/TextStampInfo.h"

namespace Kelmo {

class TextStamp : public Engine::MonoBehaviour {
    ENGINE_TYPE(TextStamp, Engine::MonoBehaviour)
public:
    TextStamp() = default;

    // Set while animating; a stamp with it clear may be taken from the pool.
    bool inUse = false;
    // The camera through which the world point is seen.
    Engine::Ref<Engine::Camera> worldCamera;
    // The camera that draws the stamp; none: the stamp stands at the world point.
    Engine::Ref<Engine::Camera> stampCamera;

    // The text on this object, looked up again when the cached one is gone.
    Engine::Ref<Engine::TextMeshPro> text();

    Engine::CoroutineHandle Spawn(std::shared_ptr<TextStampInfo> info, Engine::Vector3 position, Engine::Color color);
    // Where the stamp is drawn for a world point.
    Engine::Vector3 TranslatePos(Engine::Vector3 position) const;
    Engine::Coroutine Float(Engine::Vector3 position, std::shared_ptr<TextStampInfo> info, Engine::Color color);

private:
    Engine::Ref<Engine::TextMeshPro> text_;
};

} // namespace Kelmo
