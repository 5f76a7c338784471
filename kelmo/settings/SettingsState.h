#pragma once
// SettingsState: base of the application's settings states. Every public
// registered field is a key (see SerializableState); ResetToDefaults puts the
// state's own defaults back without touching the dirty flag or its callbacks.
#include "kelmo/save/SerializableState.h"

namespace Kelmo {

class SettingsState : public SerializableState {
    ENGINE_TYPE(SettingsState, SerializableState)
public:
    SettingsState() = default;

    virtual void ResetToDefaults() = 0;
};

} // namespace Kelmo
