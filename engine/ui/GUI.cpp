/*
 * Records immediate-mode GUI calls as a list of GUIRecord entries and answers controls from a
 * queue of scripted input. Once per GUI step, RunPass empties the list and invokes OnGUI on each
 * enabled MonoBehaviour that has it; the GUI and GUILayout calls made there append records through
 * Add. Buttons, toggles and selection grids then look for a matching queue entry to decide their
 * result. All of it shares the single GuiState from G(), and drawing calls outside a pass throw.
 */
#include "engine/ui/GUI.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guard.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/ui/GUIRecorder.h"

namespace Engine {

// ---------------------------------------------------------------------------
// Styles

const GUIStyle& GUIStyle::none() {
    static const GUIStyle style("none");
    return style;
}

// These names end up in the styleName of records whose control uses the skin's style.
GUISkin::GUISkin()
    : box("box"),
      label("label"),
      button("button"),
      toggle("toggle"),
      textField("textfield"),
      textArea("textarea"),
      window("window"),
      scrollView("scrollview"),
      horizontalScrollbar("horizontalscrollbar"),
      verticalScrollbar("verticalscrollbar") {}

// ---------------------------------------------------------------------------
// State of the pass

namespace {

using Kind = GUIRecord::Kind;

// One queued input, matched to a control by kind and exact label rather than by position.
struct Scripted {
    Kind kind;
    String label;
};

// The records and the script live across behaviours, while the tints, enabled, depth, changed,
// skin and open groups start afresh for each one.
struct GuiState {
    std::vector<GUIRecord> records;
    std::deque<Scripted> script;
    std::vector<Kind> open;  // Begin kinds not yet ended
    bool inPass = false;
    // Not owning; RunPass holds the object while its OnGUI runs and clears this afterwards.
    const Object* owner = nullptr;
    Color color = Color::white();
    Color backgroundColor = Color::white();
    Color contentColor = Color::white();
    bool enabled = true;
    int32_t depth = 0;
    bool changed = false;
    GUISkin defaultSkin;
    // Points into this same object, so a copied GuiState would still refer to the original's skin.
    GUISkin* skin = &defaultSkin;
    std::unordered_map<const TypeInfo*, bool> hasOnGUI;

    // Keeps one behaviour's settings from leaking into the next. Only the skin pointer goes back
    // to the default; edits made to the default skin itself persist.
    void ResetForBehaviour() {
        color = backgroundColor = contentColor = Color::white();
        enabled = true;
        depth = 0;
        changed = false;
        skin = &defaultSkin;
        open.clear();
    }
};

GuiState& G() {
    static GuiState state;
    return state;
}

void RequirePass() {
    if (!G().inPass) throw ArgumentException("You can only call GUI functions from inside OnGUI.");
}

// Appends a record with a snapshot of the current settings. Its depth is the number of open
// groups, not GUI::depth: an area gets 0, a vertical group inside it 1 and a label inside that 2.
// The returned reference holds only until the next Add, because the vector may reallocate.
GUIRecord& Add(Kind kind, bool layout, const String& text, const GUIStyle* style, std::vector<GUILayoutOption> options = {},
               Rect rect = Rect::zero()) {
    RequirePass();
    GuiState& s = G();
    GUIRecord r;
    r.kind = kind;
    r.layout = layout;
    r.text = text;
    r.rect = rect;
    r.depth = static_cast<int32_t>(s.open.size());
    r.color = s.color;
    r.backgroundColor = s.backgroundColor;
    r.contentColor = s.contentColor;
    r.enabled = s.enabled;
    // Without a style, the record keeps its default style fields.
    if (style) {
        r.styleName = style->name;
        r.styleHasBackground = static_cast<bool>(style->normal.background);
    }
    r.options = std::move(options);
    r.owner = s.owner;
    r.frame = Time::frameCount();
    s.records.push_back(std::move(r));
    return s.records.back();
}

// Call it after Add, so that the begin record carries its parent's depth and a call outside a pass
// throws before the stack changes.
void Open(Kind begin) { G().open.push_back(begin); }

// Only the innermost open group can be closed. After BeginHorizontal and BeginVertical,
// EndHorizontal throws and leaves the stack as it was.
void Close(Kind begin, const char* what) {
    RequirePass();
    GuiState& s = G();
    if (s.open.empty() || s.open.back() != begin) {
        throw InvalidOperationException(String("GUI Error: ") + what + " has no matching begin call.");
    }
    s.open.pop_back();
}

// Consumes the oldest matching entry, wherever it stands in the queue, so unmatched input ahead of
// it doesn't block it. A disabled control takes nothing and the entry stays for later.
bool TakeScript(Kind kind, const String& label) {
    GuiState& s = G();
    if (!s.enabled) return false;
    auto it = std::find_if(s.script.begin(), s.script.end(), [&](const Scripted& x) { return x.kind == kind && x.label == label; });
    if (it == s.script.end()) return false;
    s.script.erase(it);
    return true;
}

// Returns the index of the chosen text, or -1 for none. With texts Low and High, a queued High
// gives 1; if a label occurs twice in texts, the lower index wins.
int32_t TakeSelection(const std::vector<String>& texts) {
    GuiState& s = G();
    if (!s.enabled) return -1;
    for (auto it = s.script.begin(); it != s.script.end(); ++it) {
        if (it->kind != Kind::SelectionGrid) continue;
        auto found = std::find(texts.begin(), texts.end(), it->label);
        if (found == texts.end()) continue;
        // Erasing invalidates it, but found points into texts and stays usable.
        s.script.erase(it);
        return static_cast<int32_t>(found - texts.begin());
    }
    return -1;
}

// Add comes first, so a call outside a pass throws without using up input. The reference r stays
// valid because TakeScript adds no records.
bool ButtonControl(const String& text, const GUIStyle* style, bool layout, std::vector<GUILayoutOption> options, Rect rect) {
    GUIRecord& r = Add(Kind::Button, layout, text, style ? style : &G().skin->button, std::move(options), rect);
    r.result = TakeScript(Kind::Button, text);
    if (r.result) G().changed = true;
    return r.result;
}

// The record keeps both the incoming value and the result. A queued click on a toggle passed true
// gives value true, result false, and sets changed.
bool ToggleControl(bool value, const String& text, const GUIStyle* style, bool layout, std::vector<GUILayoutOption> options,
                   Rect rect) {
    GUIRecord& r = Add(Kind::Toggle, layout, text, style ? style : &G().skin->toggle, std::move(options), rect);
    r.value = value;
    r.result = value;
    if (TakeScript(Kind::Toggle, text)) {
        r.result = !value;
        G().changed = true;
    }
    return r.result;
}

int32_t SelectionControl(int32_t selected, const std::vector<String>& texts, int32_t xCount, const GUIStyle* style, bool layout,
                         std::vector<GUILayoutOption> options, Rect rect) {
    GUIRecord& r = Add(Kind::SelectionGrid, layout, String(), style ? style : &G().skin->button, std::move(options), rect);
    r.texts = texts;
    r.xCount = xCount;
    int32_t chosen = TakeSelection(texts);
    // Choosing the option that is already selected uses up the input but doesn't count as a
    // change.
    if (chosen >= 0 && chosen != selected) G().changed = true;
    r.selected = chosen >= 0 ? chosen : selected;
    return r.selected;
}

// Caches the answer per type, negative ones included, so the receiver lookup by name runs once for
// each.
bool HasOnGUI(const TypeInfo& type) {
    auto& cache = G().hasOnGUI;
    auto it = cache.find(&type);
    if (it != cache.end()) return it->second;
    bool has = type.FindReceiver("OnGUI") != nullptr;
    cache.emplace(&type, has);
    return has;
}

// Registered during static initialisation; the constants exist so that the initialisers run.
[[maybe_unused]] const int32_t kPassHook = PlayerLoop::AddHook(PlayerLoopStep::GUI, &GUIRecorder::RunPass, 0);
// When play stops, records and unused input are dropped, so neither carries over into the next
// session.
[[maybe_unused]] const int32_t kStopHook = PlayerLoop::AddStopPlayHook([] {
    GuiState& s = G();
    s.records.clear();
    s.script.clear();
    s.ResetForBehaviour();
});

} // namespace

// ---------------------------------------------------------------------------
// The pass

void GUIRecorder::RunPass() {
    GuiState& s = G();
    // A nested call must leave before the clear below, or it would wipe the records of the pass in
    // progress.
    if (s.inPass) return;
    // Until this point the previous pass's records stay readable.
    s.records.clear();
    // Receivers are declared with the types, before play: without any OnGUI
    // type there is nothing to walk the scenes for.
    static const bool anyOnGUI = [] {
        for (const TypeInfo* t : TypeInfo::All()) {
            if (t->FindReceiver("OnGUI")) return true;
        }
        return false;
    }();
    if (!anyOnGUI) return;
    // Targets are collected before any OnGUI runs, because a callback may create or destroy scene
    // objects. The shared pointers keep them allocated until the pass ends.
    std::vector<std::shared_ptr<Object>> targets;
    Object::ForEachSceneObject(false, [&](Object* o) {
        auto* mb = dynamic_cast<MonoBehaviour*>(o);
        if (mb && mb->isActiveAndEnabled() && HasOnGUI(o->GetType())) targets.push_back(SharedFrom(o));
        return true;
    });
    s.inPass = true;
    for (const auto& target : targets) {
        auto* mb = dynamic_cast<MonoBehaviour*>(target.get());
        // An earlier OnGUI in this pass may have destroyed or disabled this target since it was
        // collected.
        if (!mb->IsAlive() || !mb->isActiveAndEnabled()) continue;
        s.ResetForBehaviour();
        s.owner = target.get();
        const TypeInfo& type = target->GetType();
        Guarded(target.get(), [&] { type.Invoke(type.FromObject(target.get()), "OnGUI", MessageArg::None()); });
        // Groups left open are reported, not closed: no end records are added, and the next reset
        // empties the stack.
        if (!s.open.empty()) {
            Debug::LogError("GUI Error: OnGUI of " + target->ToString() + " left " +
                                String(std::to_string(s.open.size())) + " group(s), area(s) or scroll view(s) open.",
                            target.get());
        }
    }
    // Also done after the last behaviour, so its skin pointer and tints don't linger once the pass
    // is over.
    s.ResetForBehaviour();
    s.owner = nullptr;
    s.inPass = false;
}

bool GUIRecorder::inPass() { return G().inPass; }

// Refers to the live list, which the next pass clears and refills; copy what must last longer.
const std::vector<GUIRecord>& GUIRecorder::records() { return G().records; }

// The pointers lead into the record list and become invalid when it is cleared or grows.
std::vector<const GUIRecord*> GUIRecorder::Find(GUIRecord::Kind kind) {
    std::vector<const GUIRecord*> out;
    for (const auto& r : G().records) {
        if (r.kind == kind) out.push_back(&r);
    }
    return out;
}

// Gives the first match in call order, or null when there is none.
const GUIRecord* GUIRecorder::Find(GUIRecord::Kind kind, const String& text) {
    for (const auto& r : G().records) {
        if (r.kind == kind && r.text == text) return &r;
    }
    return nullptr;
}

// Drops the records only; queued input has its own ClearInput.
void GUIRecorder::Clear() { G().records.clear(); }

// Only queues the press. The first enabled button with this label in a later call or pass takes
// it, and until then pendingInput counts it.
void GUIRecorder::PressButton(const String& label) { G().script.push_back({Kind::Button, label}); }
void GUIRecorder::ClickToggle(const String& label) { G().script.push_back({Kind::Toggle, label}); }
void GUIRecorder::ChooseSelection(const String& label) { G().script.push_back({Kind::SelectionGrid, label}); }
int32_t GUIRecorder::pendingInput() { return static_cast<int32_t>(G().script.size()); }
void GUIRecorder::ClearInput() { G().script.clear(); }

// ---------------------------------------------------------------------------
// GUI

Color GUI::color() { return G().color; }
// The setters don't require a pass, but a value set outside one is lost, because each OnGUI starts
// from the defaults.
void GUI::color(Color value) { G().color = value; }
Color GUI::backgroundColor() { return G().backgroundColor; }
void GUI::backgroundColor(Color value) { G().backgroundColor = value; }
Color GUI::contentColor() { return G().contentColor; }
void GUI::contentColor(Color value) { G().contentColor = value; }
bool GUI::enabled() { return G().enabled; }
void GUI::enabled(bool value) { G().enabled = value; }
int32_t GUI::depth() { return G().depth; }
void GUI::depth(int32_t value) { G().depth = value; }
bool GUI::changed() { return G().changed; }
void GUI::changed(bool value) { G().changed = value; }
GUISkin* GUI::skin() { return G().skin; }
// Null selects the default skin. Any other skin is held by plain pointer, so the caller must keep
// it alive while it is set.
void GUI::skin(GUISkin* value) { G().skin = value ? value : &G().defaultSkin; }

void GUI::Label(Rect position, const String& text) { Add(Kind::Label, false, text, &G().skin->label, {}, position); }
void GUI::Label(Rect position, const String& text, const GUIStyle& style) { Add(Kind::Label, false, text, &style, {}, position); }
void GUI::Box(Rect position, const String& text) { Add(Kind::Box, false, text, &G().skin->box, {}, position); }
void GUI::Box(Rect position, const String& text, const GUIStyle& style) { Add(Kind::Box, false, text, &style, {}, position); }
bool GUI::Button(Rect position, const String& text) { return ButtonControl(text, nullptr, false, {}, position); }
bool GUI::Button(Rect position, const String& text, const GUIStyle& style) { return ButtonControl(text, &style, false, {}, position); }
bool GUI::Toggle(Rect position, bool value, const String& text) { return ToggleControl(value, text, nullptr, false, {}, position); }
bool GUI::Toggle(Rect position, bool value, const String& text, const GUIStyle& style) {
    return ToggleControl(value, text, &style, false, {}, position);
}
// Records the field and hands the text back unchanged; no scripted input is looked up.
String GUI::TextField(Rect position, const String& text) {
    Add(Kind::TextField, false, text, &G().skin->textField, {}, position);
    return text;
}
int32_t GUI::SelectionGrid(Rect position, int32_t selected, const std::vector<String>& texts, int32_t xCount) {
    return SelectionControl(selected, texts, xCount, nullptr, false, {}, position);
}
int32_t GUI::SelectionGrid(Rect position, int32_t selected, const std::vector<String>& texts, int32_t xCount, const GUIStyle& style) {
    return SelectionControl(selected, texts, xCount, &style, false, {}, position);
}
void GUI::BeginGroup(Rect position) {
    Add(Kind::BeginGroup, false, String(), nullptr, {}, position);
    Open(Kind::BeginGroup);
}
void GUI::BeginGroup(Rect position, const GUIStyle& style) {
    Add(Kind::BeginGroup, false, String(), &style, {}, position);
    Open(Kind::BeginGroup);
}
void GUI::EndGroup() {
    // Closing before Add gives the end record the same depth as its begin record. If the close
    // throws, no end record is written.
    Close(Kind::BeginGroup, "EndGroup");
    Add(Kind::EndGroup, false, String(), nullptr);
}
// The scroll position comes back unchanged, and only the outer rectangle is recorded.
Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect /*viewRect*/) {
    Add(Kind::BeginScrollView, false, String(), nullptr, {}, position);
    Open(Kind::BeginScrollView);
    return scrollPosition;
}
void GUI::EndScrollView() {
    Close(Kind::BeginScrollView, "EndScrollView");
    Add(Kind::EndScrollView, false, String(), nullptr);
}

// ---------------------------------------------------------------------------
// GUILayout

void GUILayout::BeginArea(Rect screenRect) {
    // Marked as a layout record although it has a rectangle of its own.
    Add(Kind::BeginArea, true, String(), nullptr, {}, screenRect);
    Open(Kind::BeginArea);
}
void GUILayout::BeginArea(Rect screenRect, const GUIStyle& style) {
    Add(Kind::BeginArea, true, String(), &style, {}, screenRect);
    Open(Kind::BeginArea);
}
void GUILayout::EndArea() {
    Close(Kind::BeginArea, "EndArea");
    Add(Kind::EndArea, true, String(), nullptr);
}
// The two directions are separate kinds on the stack, so EndVertical can't close a horizontal
// group.
void GUILayout::BeginGroupImpl(bool horizontal, const GUIStyle* style, Options options) {
    Kind kind = horizontal ? Kind::BeginHorizontal : Kind::BeginVertical;
    Add(kind, true, String(), style, std::move(options));
    Open(kind);
}
void GUILayout::EndHorizontal() {
    Close(Kind::BeginHorizontal, "EndHorizontal");
    Add(Kind::EndHorizontal, true, String(), nullptr);
}
void GUILayout::EndVertical() {
    Close(Kind::BeginVertical, "EndVertical");
    Add(Kind::EndVertical, true, String(), nullptr);
}
Vector2 GUILayout::BeginScrollViewImpl(Vector2 scrollPosition, Options options) {
    Add(Kind::BeginScrollView, true, String(), nullptr, std::move(options));
    Open(Kind::BeginScrollView);
    return scrollPosition;
}
// Both scroll view families share one kind on the stack, so this also matches a view begun through
// GUI.
void GUILayout::EndScrollView() {
    Close(Kind::BeginScrollView, "EndScrollView");
    Add(Kind::EndScrollView, true, String(), nullptr);
}
// A null style means the style of the skin set at the time of the call.
void GUILayout::LabelImpl(const String& text, const GUIStyle* style, Options options) {
    Add(Kind::Label, true, text, style ? style : &G().skin->label, std::move(options));
}
void GUILayout::BoxImpl(const String& text, const GUIStyle* style, Options options) {
    Add(Kind::Box, true, text, style ? style : &G().skin->box, std::move(options));
}
// Layout controls have no position, hence the zero rectangle. They share the queue with the GUI
// versions, so a press queued for a label goes to whichever enabled button is called first.
bool GUILayout::ButtonImpl(const String& text, const GUIStyle* style, Options options) {
    return ButtonControl(text, style, true, std::move(options), Rect::zero());
}
bool GUILayout::ToggleImpl(bool value, const String& text, const GUIStyle* style, Options options) {
    return ToggleControl(value, text, style, true, std::move(options), Rect::zero());
}
String GUILayout::TextFieldImpl(const String& text, Options options) {
    Add(Kind::TextField, true, text, &G().skin->textField, std::move(options));
    return text;
}
int32_t GUILayout::SelectionGridImpl(int32_t selected, const std::vector<String>& texts, int32_t xCount, const GUIStyle* style,
                                     Options options) {
    return SelectionControl(selected, texts, xCount, style, true, std::move(options), Rect::zero());
}
void GUILayout::FlexibleSpace() { Add(Kind::FlexibleSpace, true, String(), nullptr); }
// The size is written through the reference straight away, before another Add could invalidate it.
void GUILayout::Space(float pixels) { Add(Kind::Space, true, String(), nullptr).pixels = pixels; }

} // namespace Engine
