/*
 * Describes one binding as data and decides whether it passes a mask, which is itself an
 * InputBinding with only some fields filled in. Matches tests the groups first and then the path,
 * and an empty mask field places no condition. Group lists stay as plain text and are split again
 * on each test, so no parsed copy can go stale.
 */
#include "engine/input/InputBinding.h"

#include "engine/input/InputControl.h"

namespace Engine {

ENGINE_DEFINE_TYPE(InputBinding, "Engine") {
    type.Field("name", &InputBinding::m_Name);
    type.Field("path", &InputBinding::m_Path);
    type.Field("interactions", &InputBinding::m_Interactions);
    type.Field("processors", &InputBinding::m_Processors);
    type.Field("groups", &InputBinding::m_Groups);
    type.Field("action", &InputBinding::m_Action);
    type.Field("isComposite", &InputBinding::m_IsComposite);
    type.Field("isPartOfComposite", &InputBinding::m_IsPartOfComposite);
}

namespace {
// Calls fn(group) for each non-empty ';'-separated entry until it returns true.
template <class F>
bool AnyGroup(std::string_view groups, F&& fn) {
    // Empty entries are skipped but spaces are kept: "A;;B" gives "A" and "B", while "A; B" gives
    // "A" and " B".
    while (!groups.empty()) {
        std::size_t semi = groups.find(';');
        std::string_view g = groups.substr(0, semi);
        if (!g.empty() && fn(g)) return true;
        if (semi == std::string_view::npos) break;
        groups.remove_prefix(semi + 1);
    }
    return false;
}
} // namespace

// The arguments come in a different order from the fields; all are strings, so a swapped pair
// would still compile.
InputBinding::InputBinding(String path, String action, String groups, String processors, String interactions, String name)
    : m_Name(std::move(name)),
      m_Path(std::move(path)),
      m_Interactions(std::move(interactions)),
      m_Processors(std::move(processors)),
      m_Groups(std::move(groups)),
      m_Action(std::move(action)) {}

InputBinding InputBinding::MaskByGroup(const String& group) {
    InputBinding mask;
    mask.m_Groups = group;
    return mask;
}

bool InputBinding::HasGroup(std::string_view group) const {
    return AnyGroup(m_Groups.view(), [&](std::string_view g) { return Detail::InputNameEquals(g, group); });
}

bool InputBinding::Matches(const InputBinding& mask) const {
    if (!String::IsNullOrEmpty(mask.m_Groups)) {
        // One shared group is enough: mask "Pad;Touch" passes a binding in "Touch;Pen". A mask of
        // just ";" is not empty yet has no entries, so it passes nothing.
        bool any = AnyGroup(mask.m_Groups.view(), [&](std::string_view g) { return HasGroup(g); });
        if (!any) return false;
    }
    // Paths are compared as whole text, without wildcards.
    if (!String::IsNullOrEmpty(mask.m_Path) && !Detail::InputNameEquals(mask.m_Path.view(), m_Path.view())) return false;
    return true;
}

String InputBinding::ToString() const {
    // Action "Jump", path "Keyboard/space" and group "Keys" give "Jump:Keyboard/space[Keys]";
    // empty pieces drop out with their punctuation.
    String text = String::IsNullOrEmpty(m_Action) ? String("") : m_Action + ":";
    text += String::IsNullOrEmpty(m_Path) ? String("") : m_Path;
    if (!String::IsNullOrEmpty(m_Groups)) text += "[" + m_Groups + "]";
    return text;
}

} // namespace Engine
