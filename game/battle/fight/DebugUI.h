#pragma once
// DebugUI: a corner text that marks a build as a debug build; it rewrites
// its fixed text every frame so nothing else can leave another there.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"

namespace DM {

class DebugUI : public Engine::MonoBehaviour {
    ENGINE_TYPE(DebugUI, MonoBehaviour)
public:
    static constexpr const char* DebugText = "DEBUG BUILD";

    DebugUI() = default;

    // Serialized.
    Engine::Ref<Engine::TMP_Text> text;

protected:
    void Update() override;
};

} // namespace DM
