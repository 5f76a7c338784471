#pragma once
// InputBinding: one binding of an action to a control path. A composite
// binding (isComposite, its path the composite's name: "2DVector" or
// "1DAxis") is followed by its parts (isPartOfComposite, named after the part:
// up/down/left/right or negative/positive). `groups` lists the control-scheme
// groups the binding belongs to, separated by ';'.
//
// As a binding mask only `groups` (and `path`, when set) count: a binding
// matches when one of its groups is one of the mask's groups (ignoring case)
// and, when the mask has a path, its path equals it. A binding without groups
// does not match a mask with groups.
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class InputBinding {
    ENGINE_TYPE(InputBinding, void)
public:
    InputBinding() = default;
    explicit InputBinding(String path, String action = String(), String groups = String(), String processors = String(),
                          String interactions = String(), String name = String());

    const String& name() const noexcept { return m_Name; }
    void name(const String& value) { m_Name = value; }
    const String& path() const noexcept { return m_Path; }
    void path(const String& value) { m_Path = value; }
    const String& interactions() const noexcept { return m_Interactions; }
    void interactions(const String& value) { m_Interactions = value; }
    const String& processors() const noexcept { return m_Processors; }
    void processors(const String& value) { m_Processors = value; }
    const String& groups() const noexcept { return m_Groups; }
    void groups(const String& value) { m_Groups = value; }
    // The name of the action the binding belongs to.
    const String& action() const noexcept { return m_Action; }
    void action(const String& value) { m_Action = value; }
    bool isComposite() const noexcept { return m_IsComposite; }
    void isComposite(bool value) { m_IsComposite = value; }
    bool isPartOfComposite() const noexcept { return m_IsPartOfComposite; }
    void isPartOfComposite(bool value) { m_IsPartOfComposite = value; }

    // A mask selecting the bindings of one group (a control scheme's binding group).
    static InputBinding MaskByGroup(const String& group);
    // Whether this binding passes `mask` (see above).
    bool Matches(const InputBinding& mask) const;
    // Whether `group` is one of this binding's groups.
    bool HasGroup(std::string_view group) const;

    String ToString() const;

private:
    String m_Name;
    String m_Path;
    String m_Interactions;
    String m_Processors;
    String m_Groups;
    String m_Action;
    bool m_IsComposite = false;
    bool m_IsPartOfComposite = false;
};

} // namespace Engine
