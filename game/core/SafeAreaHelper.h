#pragma once
// SafeAreaHelper: fits a canvas panel to the screen's safe area (the part not
// covered by notches or rounded corners) through its anchors, which are
// fractions of the canvas and so stay right across resolution changes. The
// first live helper polls the screen each frame for all of them: on mobile
// platforms the orientation and the safe area (a changed safe area refits
// every panel), elsewhere only the resolution (which refits nothing).
//
// The shared records belong to one play: they start afresh when play begins.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace DM {

class SafeAreaHelper : public Engine::MonoBehaviour {
    ENGINE_TYPE(SafeAreaHelper, MonoBehaviour)
public:
    SafeAreaHelper() = default;

    // Serialized: the panel fitted to the safe area (may be empty).
    Engine::Ref<Engine::RectTransform> panel;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> canvasRect;

    // The live helpers in order of waking.
    static std::vector<Engine::Ref<SafeAreaHelper>> instances;
    static bool initialized;
    static Engine::ScreenOrientation lastOrientation;
    static Engine::Vector2 lastResolution;
    static Engine::Vector2 lastSafeArea;

    // The panel's anchors from the safe area over the canvas's pixel rectangle.
    void ApplySafeArea();

    static void OrientationChanged();
    static void ResolutionChanged();
    static void SafeAreaChanged();
    // The first helper's canvas size.
    static Engine::Vector2 GetCanvasSize();
    // The size of the first helper's panel that has one; else the canvas size.
    static Engine::Vector2 GetSafeAreaSize();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace DM
