/*
 * Both members forward to owner, so Init must have set it before either runs.
 */
#include "game/dialogue/TutorialPhase.h"

#include "game/dialogue/TutorialController.h"

namespace DM {

void TutorialPhase::NextPhase() { owner->NextPhase(); }

Engine::Task<> TutorialPhase::ShowConvo(Engine::AssetReference conversation) { return owner->ShowConvo(conversation); }

} // namespace DM
