#pragma once
// SoundLogView: a developer overlay listing the sound controller's log, newest
// first, each line fading from newColor to oldColor over fadeDuration seconds.
// Draws only while its toggle is on.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Toggle.h"

namespace DM {

class SoundLogView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SoundLogView, Engine::MonoBehaviour)
public:
    SoundLogView() = default;

    Engine::Ref<Engine::Toggle> toggle;
    Engine::Vector2 scrollPosition;
    std::shared_ptr<Engine::GUIStyle> style;
    Engine::Color newColor = Engine::Color::white();
    Engine::Color oldColor = Engine::Color::grey();
    float fadeDuration = 1.0f;

    void OnGUI();

private:
    // The style's background, kept alive with the view.
    std::shared_ptr<Engine::Texture2D> background_;
};

} // namespace DM
