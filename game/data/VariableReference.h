#pragma once
// VariableReference: a number an effect reads: a fixed value, the current
// value of one of its ability's variables, or the value of one of its counters.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace DM {

class AbilityData;

struct VariableReference {
    ENGINE_TYPE(VariableReference, void)
public:
    enum class Mode : int32_t {
        Value = 0,     // the fixed `value`
        Variable = 1,  // the ability variable `id`
        Counter = 2,   // the ability counter `id`
    };

    Mode mode = Mode::Variable;
    Engine::String id;
    int32_t value = 0;

    VariableReference() = default;
    explicit VariableReference(Engine::String variableId) : mode(Mode::Variable), id(std::move(variableId)) {}
    explicit VariableReference(int32_t fixedValue) : mode(Mode::Value), value(fixedValue) {}
    explicit VariableReference(Mode m) : mode(m) {}

    // Modes 1 and 2 need the ability (NullReferenceException without one); an
    // unknown mode is a NotImplementedException naming it.
    int32_t GetValue(const Engine::Ref<AbilityData>& ability, bool upgraded) const;

    const Engine::String& GetId() const noexcept { return id; }
    Mode GetMode() const noexcept { return mode; }
};

} // namespace DM
