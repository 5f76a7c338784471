/*
 * Keeps a chosen index within the option list and the caption in step with it. Each change of
 * options or value ends in Set, which clamps, refreshes the caption and then notifies.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Dropdown, "Engine") {
    type.Field("captionText", &Dropdown::captionText);
    type.Field("m_Value", &Dropdown::m_Value, FieldAccess::Protected);
}

void Dropdown::options(std::vector<OptionData> value) {
    m_Options = std::move(value);
    Set(m_Value, false);
}

void Dropdown::ClearOptions() { options({}); }

void Dropdown::AddOptions(const std::vector<String>& texts) {
    std::vector<OptionData> all = m_Options;
    // Gathers everything in a copy so the caption refreshes once, not per text.
    for (const String& text : texts) all.push_back(OptionData{text});
    options(std::move(all));
}

void Dropdown::Set(int32_t index, bool notify) {
    const int32_t last = static_cast<int32_t>(m_Options.size()) - 1;
    // With three options, 7 becomes 2 and -4 becomes 0.
    const int32_t clamped = std::clamp(index, 0, std::max(last, 0));
    const bool changed = clamped != m_Value;
    m_Value = clamped;
    // Runs even when the index is unchanged, since the option's text may differ.
    RefreshShownValue();
    if (changed && notify) m_OnValueChanged.Invoke(m_Value);
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text(m_Options.empty() ? String("") : m_Options[static_cast<size_t>(m_Value)].text);
}

} // namespace Engine
