#pragma once
// InGameLogView: a development overlay that collects every message the
// engine logs while it is enabled and draws them, oldest first, with the
// immediate-mode GUI as a dark scrollable column at the right edge of the
// screen. Lines are coloured by severity (errors and exceptions red, warnings
// yellow, the rest white); each can be expanded to show its stack trace.
// Entries are never removed: the list lives as long as the component.
#include <cstdint>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUIStyle.h"
#include "game/dialogue/LogEntry.h"

namespace DM {

class InGameLogView : public Engine::MonoBehaviour {
    ENGINE_TYPE(InGameLogView, Engine::MonoBehaviour)
public:
    using LogEntry = DM::LogEntry;

    // The labels of the expand button of a collapsed and of an expanded entry.
    static constexpr const char* ExpandLabel = "+";
    static constexpr const char* CollapseLabel = "-";
    // The column's placement, in pixels.
    static constexpr float Width = 300.0f;
    static constexpr float Top = 50.0f;
    static constexpr float BottomMargin = 10.0f;
    static constexpr float ButtonWidth = 24.0f;

    InGameLogView() = default;

    Engine::List<std::shared_ptr<LogEntry>> entries;
    Engine::Vector2 scrollPosition;
    // Made on the first draw.
    std::shared_ptr<Engine::GUIStyle> boxStyle;

    void OnLogMessageReceived(Engine::String message, Engine::String stackTrace, Engine::LogType type);
    void OnGUI();

    // The colour an entry of this type is drawn in.
    static Engine::Color ColorOf(Engine::LogType type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The style's background, kept alive with the view.
    std::shared_ptr<Engine::Texture2D> background_;
};

} // namespace DM
