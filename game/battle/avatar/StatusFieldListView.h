#pragma once
// StatusFieldListView: the fight HUD's list of status-field kinds: one entry
// per kind while at least one field of it is registered, showing the first
// field's data. Fields are keyed by their object's name cut at the clone
// marker of Instantiate, so every copy of one prefab shares a key.
#include <cstdint>

#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/avatar/StatusFieldView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class StatusFieldListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(StatusFieldListView, MonoBehaviour)
public:
    // Where a copy's name is cut (matched ignoring case).
    static constexpr const char* kCloneMarker = "(Clone)";

    StatusFieldListView() = default;

    // Serialized: a pool of StatusFieldView.
    Engine::Ref<Kelmo::PrefabPool> viewPool;
    Engine::Dictionary<Engine::String, Engine::Ref<StatusFieldView>> views;
    // The count entry of a kind stays at 0 once its last field is gone.
    Engine::Dictionary<Engine::String, int32_t> counts;

    // The name before the clone marker, trimmed; the whole trimmed name when
    // it has no marker.
    static Engine::String BaseName(const Engine::Ref<StatusField>& field);
    void OnFieldAdded(Engine::Ref<StatusField> field);
    void OnFieldRemoved(Engine::Ref<StatusField> field);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
