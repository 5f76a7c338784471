#pragma once
// GUIRecorder: what the OnGUI pass drew, and scripted input for it.
//
// Each OnGUI pass starts a new record list; every GUI and GUILayout call
// appends one GUIRecord (groups, areas and scroll views as Begin/End
// records). Tests and the runner read records() after a frame.
//
// Scripted input waits until a matching control is drawn, across passes:
//   PressButton(label)      the next Button with that text returns true once;
//   ClickToggle(label)      the next Toggle with that text returns the flipped value once;
//   ChooseSelection(label)  the next SelectionGrid listing that text returns its index once.
// A disabled control (GUI::enabled false) does not take scripted input.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/String.h"
#include "engine/ui/GUI.h"

namespace Engine {

class Object;

struct GUIRecord {
    enum class Kind {
        Label, Box, Button, Toggle, TextField, SelectionGrid,
        BeginArea, EndArea, BeginHorizontal, EndHorizontal, BeginVertical, EndVertical,
        BeginScrollView, EndScrollView, BeginGroup, EndGroup, FlexibleSpace, Space,
    };

    Kind kind = Kind::Label;
    bool layout = false;            // a GUILayout call (else a GUI call with an explicit rect)
    String text;                    // the control's text
    std::vector<String> texts;      // a selection grid's cells
    Rect rect;                      // the explicit rect (GUI calls, areas, groups)
    int32_t xCount = 0;             // a selection grid's columns
    float pixels = 0.0f;            // Space
    int32_t depth = 0;              // nesting of groups, areas and scroll views
    Color color = Color::white();
    Color backgroundColor = Color::white();
    Color contentColor = Color::white();
    bool enabled = true;
    String styleName;               // the style's name (the skin's styles: "label", "box", "button", ...)
    bool styleHasBackground = false;
    std::vector<GUILayoutOption> options;
    bool value = false;             // a toggle's value as drawn
    bool result = false;            // a button or toggle answered true
    int32_t selected = -1;          // a selection grid's selection as returned
    const Object* owner = nullptr;  // the behaviour whose OnGUI drew it (identity only)
    int32_t frame = 0;
};

class GUIRecorder {
public:
    // The records of the last pass (or of the pass running now).
    static const std::vector<GUIRecord>& records();
    // Records of one kind, or with one text.
    static std::vector<const GUIRecord*> Find(GUIRecord::Kind kind);
    static const GUIRecord* Find(GUIRecord::Kind kind, const String& text);
    static void Clear();

    static void PressButton(const String& label);
    static void ClickToggle(const String& label);
    static void ChooseSelection(const String& label);
    static int32_t pendingInput();
    static void ClearInput();

    // True inside the OnGUI pass.
    static bool inPass();
    // Runs the pass now (the loop does this at step 9).
    static void RunPass();
};

} // namespace Engine
