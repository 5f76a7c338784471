#pragma once
// FightCompleteException: carries an end condition. Nothing in the fight flow
// raises or catches it; fights end only through FightManager.endCondition.
#include <cstdint>

#include "engine/core/Exceptions.h"

namespace DM {

class FightCompleteException : public Engine::Exception {
public:
    explicit FightCompleteException(int32_t endCondition_)
        : Engine::Exception("The fight is complete."), endCondition(endCondition_) {}
    const char* TypeName() const noexcept override { return "FightCompleteException"; }

    int32_t endCondition;
};

} // namespace DM
