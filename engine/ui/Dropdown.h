#pragma once
// Dropdown: a list of text options with one chosen index. Nothing is drawn;
// the caption shows the chosen option's text. Setting `value` clamps it to
// the options (0 without options) and raises onValueChanged when it changed;
// SetValueWithoutNotify does not raise. Changing the options keeps the value
// (clamped) and refreshes the caption.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Text;

class Dropdown : public Selectable {
    ENGINE_TYPE(Dropdown, Selectable)
public:
    struct OptionData {
        String text;
    };

    Dropdown() = default;

    const std::vector<OptionData>& options() const noexcept { return m_Options; }
    void options(std::vector<OptionData> value);
    void ClearOptions();
    void AddOptions(const std::vector<String>& texts);

    int32_t value() const noexcept { return m_Value; }
    void value(int32_t index) { Set(index, true); }
    void SetValueWithoutNotify(int32_t index) { Set(index, false); }
    UIEvent<int32_t>& onValueChanged() noexcept { return m_OnValueChanged; }

    // Shows the chosen option's text (empty without options).
    void RefreshShownValue();

    // Serialized: the label showing the chosen option.
    Ref<Text> captionText;

private:
    void Set(int32_t index, bool notify);

    std::vector<OptionData> m_Options;
    int32_t m_Value = 0;
    UIEvent<int32_t> m_OnValueChanged;
};

} // namespace Engine
