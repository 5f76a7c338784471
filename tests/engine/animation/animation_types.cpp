/*
 * Registers the test components and behaviours with the engine, so that events and messages find
 * their receivers by name and content can fill in their fields.
 */
#include "animation_fixture.h"

namespace AnimTests {

ENGINE_DEFINE_TYPE(EventLog, "AnimTests") {
    type.Receiver("OnHit", &EventLog::OnHit);
    type.Receiver("OnCount", &EventLog::OnCount);
    type.Receiver("OnScale", &EventLog::OnScale);
    type.Receiver("OnTarget", &EventLog::OnTarget);
    type.Receiver("OnEvent", &EventLog::OnEvent);
    type.Receiver("Ping", &EventLog::Ping);
    type.Receiver("Signal_Done", &EventLog::Signal_Done);
}

ENGINE_DEFINE_TYPE(Bomb, "AnimTests") { type.Receiver("OnHit", &Bomb::OnHit); }

ENGINE_DEFINE_TYPE(StepWatcher, "AnimTests") {}

ENGINE_DEFINE_TYPE(StateProbe, "AnimTests") { type.Field("label", &StateProbe::label); }

// OnStateEnter resets signalled, so a value brought in through this field does not outlast the
// next entry.
ENGINE_DEFINE_TYPE(SignalWhenDone, "AnimTests") {
    type.Field("message", &SignalWhenDone::message);
    type.Field("signalled", &SignalWhenDone::signalled);
}

} // namespace AnimTests
