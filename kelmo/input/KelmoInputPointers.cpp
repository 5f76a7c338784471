// The pointer side of the input service: pointer records, clicks, trackers
// and flicks. Its life cycle calls are in place (started by the first update,
// updated after the action watchers, stopped on destruction); the pointer
// processing itself is not built yet, so these do nothing for now.
#include "kelmo/input/KelmoInput.h"

namespace Kelmo {

void KelmoInput::StartTouchProcessor() {}

void KelmoInput::UpdateTouchProcessor() {}

void KelmoInput::StopTouchProcessor() {}

} // namespace Kelmo
