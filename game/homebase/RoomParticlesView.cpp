/*
 * Turns a room's effects on and off through the active flag of their game object.
 */
#include "game/homebase/RoomParticlesView.h"

#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(RoomParticlesView, "DM") {}

void RoomParticlesView::Show() { gameObject()->SetActive(true); }

void RoomParticlesView::Hide() { gameObject()->SetActive(false); }

} // namespace DM
