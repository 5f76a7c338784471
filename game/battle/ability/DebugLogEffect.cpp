/*
 * Logs a designer's text, with a resolved number put in where the reference can supply one.
 */
#include "game/battle/ability/DebugLogEffect.h"

#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(DebugLogEffect, "DM") {
    type.Field("text", &DebugLogEffect::text_, Engine::FieldAccess::Private);
    type.Field("reference", &DebugLogEffect::reference_, Engine::FieldAccess::Private);
}

Engine::Task<> DebugLogEffect::Execute() {
    if (!reference_) throw Engine::NullReferenceException(name() + ": the reference is not set.");
    // Without an id there is nothing to look up, so placeholders such as {0} are logged as
    // written. A Value reference needs no id and goes on.
    if (reference_->mode != VariableReference::Mode::Value && Engine::String::IsNullOrEmpty(reference_->id)) {
        Engine::Debug::Log(text_);
        co_return;
    }
    const int32_t value = Resolve(reference_, "reference");
    // With the text "Hits: {0}" and a value of 3 this logs "Hits: 3".
    Engine::Debug::Log(Engine::Format(text_, value));
    co_return;
}

} // namespace DM
