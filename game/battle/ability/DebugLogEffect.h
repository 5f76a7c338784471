#pragma once
// DebugLogEffect: writes a text to the engine log, with the number of its
// reference as argument 0 of the composite format. A reference by id whose
// id is empty logs the text unformatted. A design aid that stays in the data.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/String.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class DebugLogEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(DebugLogEffect, UniversalPlayerAbilityEffect)
public:
    DebugLogEffect() = default;

    const Engine::String& text() const { return text_; }
    void text(Engine::String value) { text_ = std::move(value); }
    const std::shared_ptr<VariableReference>& reference() const { return reference_; }
    void reference(std::shared_ptr<VariableReference> value) { reference_ = std::move(value); }

    Engine::Task<> Execute() override;

private:
    Engine::String text_;
    std::shared_ptr<VariableReference> reference_;
};

} // namespace DM
