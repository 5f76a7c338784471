#pragma once
// Companion: an ally on the region map with one map ability, usable once per
// visit. The companion bar selects it (Select); the controller then hands it
// the next clicked cell (OnClickCoords); the kind checks the target, acts on
// the region through the scene controller and ends with Deselect(true) when
// used, ShowError for an invalid target, or stays selected when the target
// gives nothing. Temporary reveals are undone by OnAvatarLeaveCell on the
// avatar's next step. The kinds are subclasses, one per header.
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3Int.h"
#include "engine/render/Sprite.h"
#include "game/data/CompanionData.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class Region;
class RegionCell;
class RegionObject;
class RegionViewController;

class Companion : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(Companion, AddressableMonoBehaviour)
public:
    // The error box's one option.
    static constexpr const char* ConfirmLabel = "OK";

    Companion() = default;

    Engine::Action<> onSelect;
    Engine::Action<> onDeselect;
    // Raised by Deselect(true), before onDeselect.
    Engine::Action<> onUsed;
    Engine::Ref<CompanionData> companionData;
    // Shown when the clicked target is not valid for this companion.
    Engine::String errorString;

    bool wasUsed() const noexcept { return wasUsed_; }
    void wasUsed(bool value) noexcept { wasUsed_ = value; }

    // The scene controller given to the last Select.
    Engine::Ref<RegionViewController> regionViewController;
    // The last target clicked (the centre cell before the first click).
    Engine::Vector3Int targetCoords;

    // From companionData (NullReferenceException without it).
    Engine::String displayName() const;
    Engine::String abilityName() const;
    Engine::String abilityDescription() const;
    const Engine::AssetReferenceT<Engine::Sprite>& icon() const;

    // Listens to the controller's clicks; raises onSelect.
    virtual void Select(Engine::Ref<RegionViewController> controller);
    // Marks the use when `used` (raising onUsed), stops listening, raises onDeselect.
    virtual void Deselect(bool used);
    // The ability; nothing in the base.
    virtual void OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords);
    // Undoes a temporary reveal when the avatar steps on; nothing in the base.
    virtual void OnAvatarLeaveCell(std::shared_ptr<Region> region);

    // Queues a one-option box with `message` on the reaction tree and
    // deselects the companion, not used.
    void ShowError(const Engine::String& message);
    // Usable again (a debug command).
    void Reactivate() noexcept { wasUsed_ = false; }

protected:
    // The scene controller; NullReferenceException when none was given.
    RegionViewController& Controller() const;
    // A floating text over the cell in the companion stamp colour.
    void StampOver(const Engine::String& text, Engine::Vector3Int coords) const;
    // The object on the cell at `coords` (null for none or no such cell).
    static Engine::Ref<RegionObject> ObjectAt(const std::shared_ptr<Region>& region, Engine::Vector3Int coords);
    static std::shared_ptr<RegionCell> CellAt(const std::shared_ptr<Region>& region, Engine::Vector3Int coords);

private:
    bool wasUsed_ = false;
};

} // namespace DM
