#pragma once
// TextStampManager: the persistent service that shows floating text stamps.
// It keeps a pool of stamps in creation order, takes the first free one for
// each request and makes a new one only when all are busy; the pool never
// shrinks.
#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "kelmo/ui/TextStamp.h"
#include "kelmo/ui/TextStampInfo.h"

namespace Kelmo {

class TextStampManager : public Engine::MonoBehaviour {
    ENGINE_TYPE(TextStampManager, Engine::MonoBehaviour)
public:
    TextStampManager() = default;

    // The single instance: the first to wake (one placed in the boot scene),
    // else one made on first use. A later one destroys its own game object.
    static Engine::Ref<TextStampManager> I();

    // The pool, in order of creation.
    std::vector<Engine::Ref<TextStamp>> stamps;

    // Shows `text` styled by `info` in `color` at the world point `position`,
    // seen through worldCamera and drawn by stampCamera. A null info is an
    // ArgumentNullException; a stampCamera needs a worldCamera
    // (ArgumentException), since the point is projected through it.
    Engine::CoroutineHandle Stamp(const Engine::String& text, std::shared_ptr<TextStampInfo> info,
                                  Engine::Ref<Engine::Camera> worldCamera, Engine::Ref<Engine::Camera> stampCamera,
                                  Engine::Color color, Engine::Vector3 position);

    static constexpr const char* kManagerName = "Text Stamps";
    static constexpr const char* kStampName = "Text Stamp";

protected:
    void Awake() override;

private:
    Engine::Ref<TextStamp> TakeStamp();

    static inline Engine::Ref<TextStampManager> instance_;
};

} // namespace Kelmo
