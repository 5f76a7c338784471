#pragma once
// StatusField: a circular hazard on the arena. Declared ahead with what the
// fight manager reads (the preview flag) and its registration with the
// fight: it registers when it wakes and leaves when it is destroyed. The
// status fields complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class StatusField : public Engine::MonoBehaviour {
    ENGINE_TYPE(StatusField, MonoBehaviour)
public:
    StatusField() = default;

    // A previewed field is shown while aiming and is not live yet.
    bool isPreview = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
