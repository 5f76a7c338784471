/*
 * Looks up the animator again on every enable and advances it once, keeping nothing between
 * enables.
 */
#include "kelmo/attributes/AnimatorFixer.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(AnimatorFixer, "Kelmo") {}

void AnimatorFixer::OnEnable() { GetComponent<Engine::Animator>()->Update(Engine::Time::deltaTime()); }

} // namespace Kelmo
