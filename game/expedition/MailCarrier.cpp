#include "game/expedition/MailCarrier.h"

#include "engine/core/Debug.h"

namespace DM {

ENGINE_DEFINE_TYPE(MailCarrier, "DM") {}

void MailCarrier::Select(Engine::Ref<RegionViewController> controller) {
    Companion::Select(std::move(controller));
    // No map ability: back to unselected at once, not used, so the bar returns to its list.
    Engine::Debug::LogWarning("The mail carrier has no map ability.", this);
    Deselect(false);
}

} // namespace DM
