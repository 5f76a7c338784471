#pragma once
// CompanionViewController: the companion bar's logic. A click on a companion
// button selects that companion (prompt mode) and resolves the map's reaction
// tree; any deselection returns the bar to list mode. Every companion
// selected since the avatar's previous step (repeats kept) hears the next
// step, so its temporary reveals are undone.
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/expedition/CompanionView.h"

namespace DM {

class Companion;
class RegionViewController;

class CompanionViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(CompanionViewController, Engine::MonoBehaviour)
public:
    using CompanionList = Engine::List<Engine::Ref<Companion>>;

    CompanionViewController() = default;

    Engine::Ref<Expedition::CompanionView> view;
    Engine::Ref<RegionViewController> regionViewController;
    // Every companion selected since the avatar's previous step, in order.
    CompanionList selectedThisStep;

    // A copy of the list given to SetCompanions.
    const CompanionList& companions() const noexcept { return companions_; }
    // The companion selected last; kept after its deselection.
    const Engine::Ref<Companion>& selectedCompanion() const noexcept { return selectedCompanion_; }

    // Shows the bar (hidden for no companion) in list mode.
    void SetCompanions(const CompanionList& list);
    void OnClickCompanion(Engine::Ref<Companion> c);
    void OnDeselectActiveCompanion();
    // Deselects the selected companion, unused; nothing before any selection.
    void OnClickCancel();
    void OnAvatarLeaveCell();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CompanionList companions_;
    Engine::Ref<Companion> selectedCompanion_;
};

} // namespace DM
