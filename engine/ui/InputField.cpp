/*
 * Keeps an edited string, its focus flag and its selection in step with a label and a placeholder.
 * Whole-text changes go through SetText and typed input goes from InsertText to ReplaceSelection;
 * both store the text and selection first, then call UpdateLabel, then notify listeners.
 * Selection, clicks and submits lead to ActivateInputField, while deselection, disabling and a
 * line break that ends the edit lead to DeactivateInputField. Typing has an effect only between
 * those two.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/text/Utf16.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

ENGINE_DEFINE_TYPE(InputField, "Engine") {
    type.Field("m_Text", &InputField::m_Text, FieldAccess::Protected);
    type.Field("m_CharacterLimit", &InputField::m_CharacterLimit, FieldAccess::Protected);
    type.Field("m_LineType", &InputField::m_LineType, FieldAccess::Protected);
    type.Field("m_ReadOnly", &InputField::m_ReadOnly, FieldAccess::Protected);
    type.Field("m_TextComponent", &InputField::m_TextComponent, FieldAccess::Protected);
    type.Field("m_Placeholder", &InputField::m_Placeholder, FieldAccess::Protected);
}

// Converts the whole text at each call, so the cost grows with the text. A character outside the
// Basic Multilingual Plane counts as two.
int32_t InputField::Length() const { return static_cast<int32_t>(ToUtf16(m_Text.str()).size()); }

// Length() itself is a valid position, the one after the last unit.
int32_t InputField::ClampPosition(int32_t p) const { return Mathf::Clamp(p, 0, Length()); }

void InputField::SetText(const String& value, bool sendCallback) {
    std::u16string units = ToUtf16(value.IsNull() ? std::string() : value.str());
    // Zero units go before the limit is applied so that they use up none of it.
    std::erase(units, u'\0');
    if (m_CharacterLimit > 0 && static_cast<int32_t>(units.size()) > m_CharacterLimit) {
        units.resize(static_cast<std::size_t>(m_CharacterLimit));
    }
    String next = FromUtf16(units);
    // Compared after stripping and cutting: with a limit of 3 and the text abc, setting abcd
    // changes nothing and raises nothing.
    if (next == m_Text) return;
    m_Text = next;
    // ClampPosition measures m_Text, so the new text must be stored first. Without the clamp a
    // shorter text would leave the selection past its end.
    m_SelectionAnchor = ClampPosition(m_SelectionAnchor);
    m_SelectionFocus = ClampPosition(m_SelectionFocus);
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(m_Text);
}

void InputField::characterLimit(int32_t value) {
    m_CharacterLimit = std::max(0, value);
    // Setting the text to itself applies the new limit; listeners are called only if that changed
    // the text.
    SetText(m_Text, true);
}

void InputField::textComponent(Ref<Text> value) {
    m_TextComponent = std::move(value);
    UpdateLabel();
}

void InputField::placeholder(Ref<Graphic> value) {
    m_Placeholder = std::move(value);
    UpdateLabel();
}

void InputField::caretPosition(int32_t value) {
    m_SelectionAnchor = m_SelectionFocus = ClampPosition(value);
}

void InputField::selectionAnchorPosition(int32_t value) { m_SelectionAnchor = ClampPosition(value); }

void InputField::selectionFocusPosition(int32_t value) { m_SelectionFocus = ClampPosition(value); }

void InputField::UpdateLabel() {
    if (Text* label = m_TextComponent.get()) label->text(m_Text);
    if (Graphic* p = m_Placeholder.get()) p->enabled(String::IsNullOrEmpty(m_Text));
}

void InputField::ActivateInputField() {
    // A field that already has focus returns here, so a second click keeps the current selection.
    if (!IsActive() || !IsInteractable() || m_IsFocused) return;
    m_IsFocused = true;
    // Focusing selects everything, caret at the end.
    m_SelectionAnchor = 0;
    m_SelectionFocus = Length();
}

void InputField::DeactivateInputField() {
    if (!m_IsFocused) return;
    // Cleared before the callback, so a nested call from a listener returns at the check above and
    // onEndEdit is raised once per edit.
    m_IsFocused = false;
    m_SelectionAnchor = m_SelectionFocus;
    onEndEdit.Invoke(m_Text);
}

void InputField::ReplaceSelection(const std::u16string& units) {
    std::u16string current = ToUtf16(m_Text.str());
    // The anchor may lie after the focus, so the two ends are put in order first.
    auto lo = static_cast<std::size_t>(std::min(m_SelectionAnchor, m_SelectionFocus));
    auto hi = static_cast<std::size_t>(std::max(m_SelectionAnchor, m_SelectionFocus));
    std::u16string insert = units;
    if (m_CharacterLimit > 0) {
        // Room is the limit less what stays once the selection is gone. With limit 5, text abcd
        // and selection 1 to 3, two units stay and three fit: wxyz is cut to wxy, the text becomes
        // awxyd and the caret lands at 4.
        auto room = static_cast<std::size_t>(std::max<int32_t>(0, m_CharacterLimit - static_cast<int32_t>(current.size() - (hi - lo))));
        if (insert.size() > room) insert.resize(room);
    }
    current.replace(lo, hi - lo, insert);
    int32_t caret = static_cast<int32_t>(lo + insert.size());
    m_Text = FromUtf16(current);
    m_SelectionAnchor = m_SelectionFocus = caret;
    UpdateLabel();
    onValueChanged.Invoke(m_Text);
}

void InputField::InsertText(const String& input) {
    if (!m_IsFocused || m_ReadOnly || input.IsNull()) return;
    // Plain characters gather here and go in as one replacement, so a run of them raises
    // onValueChanged once.
    std::u16string pending;
    for (char16_t c : ToUtf16(input.str())) {
        if (c == u'\n' || c == u'\r') {
            if (m_LineType != LineType::MultiLineNewline) {
                // Stored before the edit ends so that onEndEdit carries it. Input after the line
                // break is dropped.
                if (!pending.empty()) ReplaceSelection(pending);
                DeactivateInputField();
                return;
            }
            pending.push_back(u'\n');
        } else if (c == u'\b') {
            // Backspace works on the stored text and caret, so gathered characters must go in
            // first. In an empty field, a, b, backspace, c stores ab, removes b and then adds c,
            // giving ac.
            if (!pending.empty()) {
                ReplaceSelection(pending);
                pending.clear();
            }
            if (m_SelectionAnchor == m_SelectionFocus) {
                if (m_SelectionFocus == 0) continue;
                // Selecting the unit before the caret lets one replacement with nothing serve both
                // kinds of deletion.
                m_SelectionAnchor = m_SelectionFocus - 1;
            }
            ReplaceSelection(u"");
        } else if (c != u'\0') {
            pending.push_back(c);
        }
    }
    if (!pending.empty()) ReplaceSelection(pending);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (!m_IsFocused) ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace Engine
