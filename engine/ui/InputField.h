#pragma once
// InputField: an editable single- or multi-line text.
//
// Setting `text` (cut to characterLimit when that is above 0) raises
// onValueChanged when it changed; SetTextWithoutNotify does not. Selecting
// the field focuses it and selects the whole text; deselecting it ends the
// edit and raises onEndEdit with the text. While focused, InsertText types:
// characters replace the selection, '\b' deletes backwards, and '\n' in a
// single-line field (or any line type when submitted) ends the edit. Submit
// (ISubmitHandler) focuses an unfocused field. The label (textComponent)
// shows the text; the placeholder is enabled only while the text is empty.
// Positions (caret and selection ends) count UTF-16 units, as the text does.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class Text;

class InputField : public Selectable, public ISubmitHandler, public IPointerClickHandler {
    ENGINE_TYPE(InputField, Selectable)
public:
    // Values as the engine numbers them.
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    InputField() = default;

    const String& text() const noexcept { return m_Text; }
    void text(const String& value) { SetText(value, true); }
    void SetTextWithoutNotify(const String& value) { SetText(value, false); }
    int32_t characterLimit() const noexcept { return m_CharacterLimit; }
    void characterLimit(int32_t value);
    LineType lineType() const noexcept { return m_LineType; }
    void lineType(LineType value) { m_LineType = value; }
    bool readOnly() const noexcept { return m_ReadOnly; }
    void readOnly(bool value) { m_ReadOnly = value; }
    const Ref<Text>& textComponent() const noexcept { return m_TextComponent; }
    void textComponent(Ref<Text> value);
    const Ref<Graphic>& placeholder() const noexcept { return m_Placeholder; }
    void placeholder(Ref<Graphic> value);

    bool isFocused() const noexcept { return m_IsFocused; }
    int32_t caretPosition() const noexcept { return m_SelectionFocus; }
    void caretPosition(int32_t value);
    // The selection runs between the anchor and the focus (the caret).
    int32_t selectionAnchorPosition() const noexcept { return m_SelectionAnchor; }
    void selectionAnchorPosition(int32_t value);
    int32_t selectionFocusPosition() const noexcept { return m_SelectionFocus; }
    void selectionFocusPosition(int32_t value);

    void ActivateInputField();
    void DeactivateInputField();
    // Typing while focused (see the header comment).
    void InsertText(const String& input);

    UIEvent<String> onValueChanged;
    UIEvent<String> onEndEdit;

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    void SetText(const String& value, bool sendCallback);
    void UpdateLabel();

    String m_Text = "";
    int32_t m_CharacterLimit = 0;
    LineType m_LineType = LineType::SingleLine;
    bool m_ReadOnly = false;
    Ref<Text> m_TextComponent;
    Ref<Graphic> m_Placeholder;

private:
    int32_t Length() const;
    int32_t ClampPosition(int32_t p) const;
    void ReplaceSelection(const std::u16string& units);

    bool m_IsFocused = false;
    int32_t m_SelectionAnchor = 0;
    int32_t m_SelectionFocus = 0;
};

} // namespace Engine
