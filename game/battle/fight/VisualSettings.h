#pragma once
// VisualSettings: the designer asset of the fight's shared looks: the colours
// of a value above or below its base, the material of trigger tiles and the
// style of the generic text stamps. Loaded through the settings manager.
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/core/StampInfo.h"

namespace DM {

class VisualSettings : public Engine::ScriptableObject {
    ENGINE_TYPE(VisualSettings, ScriptableObject)
public:
    VisualSettings() = default;

    // Colors
    // A value above its base.
    Engine::Color varPositiveColor;
    // A value below its base.
    Engine::Color varNegativeColor;

    // Materials
    // Given to tiles that a brain marks as triggers.
    Engine::Ref<Engine::Material> triggerTileMaterial;

    // Text Stamps
    // The style of the stamps of the avatar, essences, tile modifiers and beast parts.
    std::shared_ptr<StampInfo> genericStamp = std::make_shared<StampInfo>();

    // SettingsManager::I()->Visuals(); null when the asset cannot be loaded.
    static Engine::Ref<VisualSettings> I();
};

} // namespace DM
