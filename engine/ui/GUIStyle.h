#pragma once
// Styles of the immediate-mode GUI: GUIStyleState (background and text
// colour of one state), GUIStyle (a named look: states, font, alignment,
// spacing, fixed sizes) and GUISkin (the set of styles the controls use by
// default). Styles are values: `GUIStyle copy(GUI::skin()->box)` copies one.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace Engine {

class Texture2D;

struct GUIStyleState {
    Ref<Texture2D> background;
    Color textColor = Color::black();
};

class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(const String& styleName) : name(styleName) {}

    String name = "";
    GUIStyleState normal;
    GUIStyleState hover;
    GUIStyleState active;
    GUIStyleState focused;
    GUIStyleState onNormal;
    GUIStyleState onHover;
    GUIStyleState onActive;
    GUIStyleState onFocused;
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    int32_t fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;

    // The style that draws nothing.
    static const GUIStyle& none();
};

class GUISkin {
public:
    GUISkin();

    GUIStyle box;
    GUIStyle label;
    GUIStyle button;
    GUIStyle toggle;
    GUIStyle textField;
    GUIStyle textArea;
    GUIStyle window;
    GUIStyle scrollView;
    GUIStyle horizontalScrollbar;
    GUIStyle verticalScrollbar;
};

} // namespace Engine
