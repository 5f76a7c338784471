/*
 * Declares two sets of static calls for drawing controls: GUI calls mostly carry an explicit
 * rectangle, while GUILayout calls mostly carry size options instead. The layout templates are
 * thin: they pack their trailing options into a vector and forward to a private non-template
 * function, passing a null style pointer where that function takes a style and the caller gave
 * none. This keeps the working code out of the header whatever mix of options a call uses. Neither
 * class has instance data, so a colour or enabled flag set by one call is seen by the calls after
 * it. Groups, areas and scroll views are opened and closed by separate Begin and End calls, which
 * the caller has to pair.
 */
#pragma once
// GUI and GUILayout: the immediate-mode GUI, inside OnGUI.
//
// A behaviour takes part by having a receiver named "OnGUI" in its type
// (type.Receiver("OnGUI", &MyView::OnGUI)); the OnGUI pass calls it once per
// frame at loop step 9, before the UI rebuild, on every enabled behaviour on
// an active object, in scene order. Nothing is drawn: every control is
// written to the GUIRecorder with the GUI colours and style at the call.
// Buttons, toggles and selection grids answer from scripted input (see
// GUIRecorder). GUI state (colours, enabled, depth) starts fresh for each
// behaviour's OnGUI; a control outside OnGUI throws ArgumentException.
//
// GUILayout calls take options as trailing arguments:
//   GUILayout::Label(name, GUILayout::Width(100));
#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/ui/GUIStyle.h"

namespace Engine {

// A getter and its setter share one name and differ only by the argument: enabled() reads,
// enabled(false) writes. A write affects the controls that follow it, not those already recorded,
// so set the state before the control it is meant for.
class GUI {
public:
    static Color color();
    static void color(Color value);
    static Color backgroundColor();
    static void backgroundColor(Color value);
    static Color contentColor();
    static void contentColor(Color value);
    static bool enabled();
    static void enabled(bool value);
    // Not the number in GUIRecord::depth, which counts how deeply groups, areas and scroll views
    // are nested.
    static int32_t depth();
    static void depth(int32_t value);
    // True when a control changed its value during this OnGUI.
    static bool changed();
    // Writable so that a caller can clear the flag just before one control and then ask about that
    // control alone.
    static void changed(bool value);
    // The pointer gives write access to the skin's own styles, so an edit through it reaches later
    // controls that use the same style. Copy the GUIStyle first to vary a single control.
    static GUISkin* skin();
    static void skin(GUISkin* value);

    static void Label(Rect position, const String& text);
    static void Label(Rect position, const String& text, const GUIStyle& style);
    static void Box(Rect position, const String& text);
    static void Box(Rect position, const String& text, const GUIStyle& style);
    // The text doubles as the key for scripted presses: of two buttons with the same text, the
    // first one drawn takes the press.
    static bool Button(Rect position, const String& text);
    static bool Button(Rect position, const String& text, const GUIStyle& style);
    // Returns the value to keep, so the caller has to store it. With false passed in and a click
    // waiting the answer is true, once; a caller that drops it loses the click, because the next
    // pass passes false again.
    static bool Toggle(Rect position, bool value, const String& text);
    static bool Toggle(Rect position, bool value, const String& text, const GUIStyle& style);
    static String TextField(Rect position, const String& text);
    // Works in indices into texts. With cells A, B, C and a choice of C waiting, it returns 2
    // whatever selected was; the caller stores that and passes it back in the next pass.
    static int32_t SelectionGrid(Rect position, int32_t selected, const std::vector<String>& texts, int32_t xCount);
    static int32_t SelectionGrid(Rect position, int32_t selected, const std::vector<String>& texts, int32_t xCount,
                                 const GUIStyle& style);
    static void BeginGroup(Rect position);
    static void BeginGroup(Rect position, const GUIStyle& style);
    static void EndGroup();
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
    static void EndScrollView();
};

// One kind plus one float covers every option, which lets a single vector hold any mix of them.
class GUILayoutOption {
public:
    // What the option sets.
    enum class Type { fixedWidth, fixedHeight, minWidth, maxWidth, minHeight, maxHeight, stretchWidth, stretchHeight };

    // Must stay non-explicit: the factories in GUILayout return a braced pair, which would not
    // compile with an explicit constructor.
    GUILayoutOption(Type type, float value) : type(type), value(value) {}

    // Decides how value is read: a size for the six width and height kinds, a 1 or 0 flag for the
    // two stretch kinds.
    Type type;
    float value;
};

// Keeps a GUIStyle out of the option packs. Without this limit, Label(text, style) would also
// match the overload without a style, taking the style as its first option.
template <class T>
concept LayoutOptions = std::same_as<T, GUILayoutOption>;

class GUILayout {
public:
    using Options = std::vector<GUILayoutOption>;

    static GUILayoutOption Width(float width) { return {GUILayoutOption::Type::fixedWidth, width}; }
    static GUILayoutOption Height(float height) { return {GUILayoutOption::Type::fixedHeight, height}; }
    static GUILayoutOption MinWidth(float width) { return {GUILayoutOption::Type::minWidth, width}; }
    static GUILayoutOption MaxWidth(float width) { return {GUILayoutOption::Type::maxWidth, width}; }
    static GUILayoutOption MinHeight(float height) { return {GUILayoutOption::Type::minHeight, height}; }
    static GUILayoutOption MaxHeight(float height) { return {GUILayoutOption::Type::maxHeight, height}; }
    // The flag is stored as a float because an option has no other payload. ExpandWidth(false)
    // yields a stretchWidth option of 0, which is not the same as passing no option at all.
    static GUILayoutOption ExpandWidth(bool expand) { return {GUILayoutOption::Type::stretchWidth, expand ? 1.0f : 0.0f}; }
    static GUILayoutOption ExpandHeight(bool expand) { return {GUILayoutOption::Type::stretchHeight, expand ? 1.0f : 0.0f}; }

    // Among the layout calls, only the areas take an explicit rectangle.
    static void BeginArea(Rect screenRect);
    static void BeginArea(Rect screenRect, const GUIStyle& style);
    static void EndArea();

    // Rows and columns share BeginGroupImpl, and the leading bool tells them apart. With no
    // options the braces give an empty vector.
    template <LayoutOptions... O>
    static void BeginHorizontal(O... options) { BeginGroupImpl(true, nullptr, {options...}); }
    // The style travels as a pointer to the caller's object, which may be a temporary that dies
    // when the statement ends, so the function behind it must not keep the pointer.
    template <LayoutOptions... O>
    static void BeginHorizontal(const GUIStyle& style, O... options) { BeginGroupImpl(true, &style, {options...}); }
    static void EndHorizontal();
    template <LayoutOptions... O>
    static void BeginVertical(O... options) { BeginGroupImpl(false, nullptr, {options...}); }
    template <LayoutOptions... O>
    static void BeginVertical(const GUIStyle& style, O... options) { BeginGroupImpl(false, &style, {options...}); }
    static void EndVertical();

    // Returns the scroll position (there is no scrolling input: as given).
    template <LayoutOptions... O>
    static Vector2 BeginScrollView(Vector2 scrollPosition, O... options) { return BeginScrollViewImpl(scrollPosition, {options...}); }
    static void EndScrollView();

    template <LayoutOptions... O>
    static void Label(const String& text, O... options) { LabelImpl(text, nullptr, {options...}); }
    template <LayoutOptions... O>
    static void Label(const String& text, const GUIStyle& style, O... options) { LabelImpl(text, &style, {options...}); }
    template <LayoutOptions... O>
    static void Box(const String& text, O... options) { BoxImpl(text, nullptr, {options...}); }
    template <LayoutOptions... O>
    static void Box(const String& text, const GUIStyle& style, O... options) { BoxImpl(text, &style, {options...}); }
    template <LayoutOptions... O>
    static bool Button(const String& text, O... options) { return ButtonImpl(text, nullptr, {options...}); }
    template <LayoutOptions... O>
    static bool Button(const String& text, const GUIStyle& style, O... options) { return ButtonImpl(text, &style, {options...}); }
    // This is the only Toggle form here, so these templates always hand ToggleImpl a null style.
    template <LayoutOptions... O>
    static bool Toggle(bool value, const String& text, O... options) { return ToggleImpl(value, text, nullptr, {options...}); }
    template <LayoutOptions... O>
    static String TextField(const String& text, O... options) { return TextFieldImpl(text, {options...}); }
    template <LayoutOptions... O>
    static int32_t SelectionGrid(int32_t selected, const std::vector<String>& texts, int32_t xCount, O... options) {
        return SelectionGridImpl(selected, texts, xCount, nullptr, {options...});
    }
    template <LayoutOptions... O>
    static int32_t SelectionGrid(int32_t selected, const std::vector<String>& texts, int32_t xCount, const GUIStyle& style,
                                 O... options) {
        return SelectionGridImpl(selected, texts, xCount, &style, {options...});
    }
    static void FlexibleSpace();
    static void Space(float pixels);

private:
    // A null style in these functions means that the caller named none. The options arrive by
    // value, so each function owns its vector and may change it freely.
    static void BeginGroupImpl(bool horizontal, const GUIStyle* style, Options options);
    static Vector2 BeginScrollViewImpl(Vector2 scrollPosition, Options options);
    static void LabelImpl(const String& text, const GUIStyle* style, Options options);
    static void BoxImpl(const String& text, const GUIStyle* style, Options options);
    static bool ButtonImpl(const String& text, const GUIStyle* style, Options options);
    static bool ToggleImpl(bool value, const String& text, const GUIStyle* style, Options options);
    static String TextFieldImpl(const String& text, Options options);
    static int32_t SelectionGridImpl(int32_t selected, const std::vector<String>& texts, int32_t xCount, const GUIStyle* style,
                                     Options options);
};

} // namespace Engine
