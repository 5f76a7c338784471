#pragma once
// ToggleButtonGroup: the keyboard and gamepad focus owner of the UI. A toggle
// group whose toggles form one navigable list (Horizontal, Vertical) or grid
// (Grid). At most one group per focus context holds the focus; only that group
// reads the navigation, confirm and cancel intents of its context (the input
// service's navigation scheme of the same name) and keeps one of its toggles
// selected in the event system.
//
// Focus across screens: groups wait for focus by priority per context; while
// nothing in a context is focused, the strictly highest live priority of 0 or
// more (and at least the context's minimum) takes the focus on the next
// confirm or direction press. A group skips the update after it took the
// focus, so the press that brought the focus does not act again.
//
// Source files: ToggleButtonGroup.cpp (registries, focus, list, update),
// ToggleButtonGroupNavigation.cpp (list and link navigation),
// ToggleButtonGroupGrid.cpp (grid map and grid navigation).
#include <cstdint>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ToggleGroup.h"
#include "kelmo/ui/NavigationMap.h"
#include "kelmo/ui/ToggleButtonGroupNavigation.h"

namespace Engine {
class Object;
class RectTransform;
class Selectable;
class Toggle;
} // namespace Engine

namespace Kelmo {

class ToggleButtonGroup : public Engine::ToggleGroup {
    ENGINE_TYPE(ToggleButtonGroup, Engine::ToggleGroup)
public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1, Grid = 2 };
    enum class ToggleBehavior : int32_t { ToggleOnConfirm = 0, ToggleOnSelect = 1 };

    // The focus context of nearly every group; also the input service's default navigation scheme.
    static constexpr const char* DefaultContext = "Default";

    using PriorityMap = Engine::Dictionary<int32_t, Engine::Ref<ToggleButtonGroup>>;

    ToggleButtonGroup() = default;

    Engine::Action<> onFocus;
    Engine::Action<> onLoseFocus;
    Engine::Action<> onSelect;
    Engine::Action<> onConfirm;
    Engine::Action<> onCancel;
    Engine::Action<> onNavigateUp;
    Engine::Action<> onNavigateDown;
    Engine::Action<> onNavigateLeft;
    Engine::Action<> onNavigateRight;

    // Serialized settings.
    Axis axis = Axis::Horizontal;
    Engine::String context = DefaultContext;
    ToggleButtonGroupNavigation navigation;
    ToggleBehavior toggleBehavior = ToggleBehavior::ToggleOnConfirm;
    bool wrapAround = true;
    bool allowCancel = true;
    bool loseFocusOnConfirm = true;
    bool togglesOffOnFocus = false;
    bool togglesOffOnLoseFocus = true;
    bool resetSelectionOnLoseFocus = true;
    bool focusOnEnable = false;

    // Position of the selected toggle in sortedToggles; kept while unfocused.
    int32_t selectedIndex = 0;
    // The toggles in navigation order; null until built.
    std::shared_ptr<Engine::List<Engine::Ref<Engine::Toggle>>> sortedToggles;
    // The next Update only clears this flag.
    bool skipNextUpdate = true;
    bool focusedSinceEnable = false;
    // Grid neighbours, in the order of sortedToggles.
    Engine::List<std::shared_ptr<NavigationMap>> navigationMaps;

    // The focused group of this group's context is this group.
    bool isFocused() const;
    // While focused, the toggle at selectedIndex; else none.
    Engine::Ref<Engine::Toggle> selectedToggle() const;
    // sortedToggles exists and holds a valid toggle.
    bool anyOptionsAvailable() const;

    // -- Registries (class-wide, for the whole run) ---------------------------

    static Engine::Dictionary<Engine::String, Engine::Ref<ToggleButtonGroup>>& focusedGroup();
    static Engine::Dictionary<Engine::String, int32_t>& minimumFocusPriority();
    static Engine::Dictionary<Engine::String, std::shared_ptr<PriorityMap>>& pendingFocusGroups();

    static Engine::Ref<ToggleButtonGroup> GetFocusedGroup(const Engine::String& context);
    static bool IsAnythingFocused(const Engine::String& context);
    static bool IsAnythingPendingFocus(const Engine::String& context);
    static bool IsAnythingFocusedOrPending(const Engine::String& context);
    static void LoseFocusAll(const Engine::String& context);
    static void RegisterPendingFocus(const Engine::Ref<ToggleButtonGroup>& group, int32_t priority);
    // Removes the group's entry only when it holds exactly one.
    static void UnregisterPendingFocus(const Engine::Ref<ToggleButtonGroup>& group);
    static bool IsRegisteredPendingFocus(const Engine::Ref<ToggleButtonGroup>& group);
    static Engine::Ref<ToggleButtonGroup> GetPendingFocusGroup(const Engine::String& context);
    static PriorityMap& GetPendingFocusDictionary(const Engine::String& context);
    static int32_t GetMinimumFocusPriority(const Engine::String& context);
    static void SetMinimumFocusPriority(int32_t priority, const Engine::String& context);
    static void SetFocusedGroup(const Engine::Ref<ToggleButtonGroup>& group);
    static void ClearFocusedGroup(const Engine::String& context);
    // A debug line, only when the input service exists and logs debug lines.
    static void Log(const Engine::String& message, const Engine::Object* context);

    // -- Focus and selection --------------------------------------------------

    // Takes the focus (selecting `toggle`, or the remembered or next valid
    // toggle without one), or moves the selection when already focused.
    void Focus(const Engine::Ref<Engine::Toggle>& toggle = {});
    void LoseFocus();
    // Only while focused.
    void SelectToggle(int32_t index);
    void SelectToggle(const Engine::Ref<Engine::Toggle>& toggle);
    // Interactable (or a ToggleButton navigable when not interactable), and active in the hierarchy.
    bool IsValidToggle(const Engine::Ref<Engine::Toggle>& toggle) const;
    void BuildSortedToggleList(const Engine::Ref<Engine::RectTransform>& layoutRoot = {});
    // The next valid position from selectedIndex in `direction` (+1 or -1).
    int32_t GetNextToggleIndex(int32_t direction, bool wrap) const;

    // -- Navigation between groups and along links ----------------------------

    // Walks the links in `direction` from `group` past groups that are switched
    // off or have no valid toggle; none when the chain ends.
    static Engine::Ref<ToggleButtonGroup> GetNavigationGroupByDirection(Engine::Ref<ToggleButtonGroup> group,
                                                                      Engine::MoveDirection direction);
    void NavigateToGroup(const Engine::Ref<ToggleButtonGroup>& target);
    // True when the step `direction` left the list and the focus went to a neighbour group.
    bool HandleGroupNavigationInput(int32_t direction);
    // The selectable `from` links to in the pressed direction (right, left, up, down), or none.
    Engine::Ref<Engine::Selectable> GetNavigationSelectableFromInput(const Engine::Ref<Engine::Selectable>& from) const;

    // -- Grid -----------------------------------------------------------------

    void BuildGridMap();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static bool ShouldSkipTargetGroup(const Engine::Ref<ToggleButtonGroup>& group);
    Engine::Ref<ToggleButtonGroup> Self() const;
    bool HasValidToggle() const;
    // The explicit-link walk; true when it moved the focus.
    bool HandleExplicitNavigation();
    void HandleListInput();
    void HandleGridInput();
    // Grid: the first valid toggle along `next` from selectedIndex, or -1.
    int32_t GetValidIndex(DirData NavigationMap::*next) const;
    static Engine::Vector2 GetCenter(const Engine::Ref<Engine::Toggle>& toggle);
};

} // namespace Kelmo
