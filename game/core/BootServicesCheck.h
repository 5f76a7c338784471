#pragma once
// BootServicesCheck: the boot scene's check that its content brought the
// game's persistent services. In Start, once every object of the boot scene
// has woken, it logs one error for each one that is missing: the scene
// transitioner and its loading overlay, the services root and each of its
// four managers, and each menu the services root or the error controller
// names that the content does not hold. A broken boot scene is so reported at
// once and by name (the error report shows it) instead of failing later on an
// empty reference. The services made on first use (the save system, the asset
// manager, the global game state, the text-stamp manager) are not required.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"

namespace DM {

class BootServicesCheck : public Engine::MonoBehaviour {
    ENGINE_TYPE(BootServicesCheck, Engine::MonoBehaviour)
public:
    BootServicesCheck() = default;

    // What is missing now, one line each; empty when the boot scene is whole.
    static std::vector<Engine::String> Missing();

protected:
    void Start() override;
};

} // namespace DM
