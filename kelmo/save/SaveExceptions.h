#pragma once
// Why a save was not read or written. Each carries a message and, when one was
// given, the error that led to it.
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/String.h"

namespace Kelmo::SaveSystem {

#define KELMO_SAVE_EXCEPTION(Name, DefaultMessage)                                               \
    class Name : public ::Engine::Exception {                                                    \
    public:                                                                                      \
        Name() : ::Engine::Exception(DefaultMessage) {}                                          \
        explicit Name(::Engine::String message) : ::Engine::Exception(std::move(message)) {}     \
        Name(::Engine::String message, std::exception_ptr innerException)                        \
            : ::Engine::Exception(std::move(message)), inner_(std::move(innerException)) {}      \
        const char* TypeName() const noexcept override { return #Name; }                         \
        /* The error this one was raised for; null when none was given. */                       \
        const std::exception_ptr& InnerException() const noexcept { return inner_; }             \
                                                                                                 \
    private:                                                                                     \
        std::exception_ptr inner_;                                                               \
    };

// A save is to be read or written under an identifier that cannot name its file.
KELMO_SAVE_EXCEPTION(InvalidSaveIdException, "The save identifier is not valid.")
// A save file exists but does not hold a save of the requested type.
KELMO_SAVE_EXCEPTION(MalformattedSaveException, "The save file is malformatted.")
// The save file, or the save folder, does not exist.
KELMO_SAVE_EXCEPTION(SaveDoesNotExistException, "The save does not exist.")

#undef KELMO_SAVE_EXCEPTION

} // namespace Kelmo::SaveSystem
