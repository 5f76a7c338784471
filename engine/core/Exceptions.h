#pragma once
// The runtime's exception types that game code throws and catches by name.
#include <exception>
#include <string>

#include "engine/core/String.h"

namespace Engine {

// Constructors, destructors and type names are defined out of line (one copy of
// each, with its vtable, instead of one in every file that throws).
class Exception : public std::exception {
public:
    explicit Exception(String message = {});
    ~Exception() override;
    const char* what() const noexcept override { return message_.c_str(); }
    const String& Message() const noexcept { return message_; }
    // The runtime's short type name, used when an exception is logged ("Name: message").
    virtual const char* TypeName() const noexcept;

private:
    String message_;
};

// Declares an exception type in a header; ENGINE_DEFINE_EXCEPTION defines it in
// one source file of the same namespace.
#define ENGINE_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                          \
    class Name : public Base {                                                        \
    public:                                                                           \
        explicit Name(::Engine::String message = DefaultMessage);                     \
        ~Name() override;                                                             \
        const char* TypeName() const noexcept override;                               \
    };
#define ENGINE_DEFINE_EXCEPTION(Name, Base)                                           \
    Name::Name(::Engine::String message) : Base(std::move(message)) {}                \
    Name::~Name() = default;                                                          \
    const char* Name::TypeName() const noexcept { return #Name; }

ENGINE_DECLARE_EXCEPTION(SystemException, Exception, "System error.")
ENGINE_DECLARE_EXCEPTION(NullReferenceException, SystemException, "Object reference not set to an instance of an object.")
ENGINE_DECLARE_EXCEPTION(MissingReferenceException, SystemException, "The object has been destroyed but is still being accessed.")
ENGINE_DECLARE_EXCEPTION(InvalidCastException, SystemException, "Specified cast is not valid.")
ENGINE_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException, "Index was outside the bounds of the array.")
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, SystemException, "The given key was not present in the dictionary.")
ENGINE_DECLARE_EXCEPTION(ArgumentException, SystemException, "Value does not fall within the expected range.")
ENGINE_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException, "Value cannot be null.")
ENGINE_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException, "Specified argument was out of the range of valid values.")
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, SystemException, "Operation is not valid due to the current state of the object.")
ENGINE_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException, "Cannot access a disposed object.")
ENGINE_DECLARE_EXCEPTION(FormatException, SystemException, "Input string was not in a correct format.")
ENGINE_DECLARE_EXCEPTION(ArithmeticException, SystemException, "Overflow or underflow in the arithmetic operation.")
ENGINE_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException, "Attempted to divide by zero.")
ENGINE_DECLARE_EXCEPTION(NotImplementedException, SystemException, "The method or operation is not implemented.")
ENGINE_DECLARE_EXCEPTION(NotSupportedException, SystemException, "Specified method is not supported.")
ENGINE_DECLARE_EXCEPTION(OperationCanceledException, SystemException, "The operation was canceled.")
ENGINE_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException, "A task was canceled.")
ENGINE_DECLARE_EXCEPTION(IOException, SystemException, "I/O error occurred.")

// "TypeName: message" for any exception, as the engine log prints it.
String DescribeException(const std::exception& e);
String DescribeException(const std::exception_ptr& e);

} // namespace Engine
