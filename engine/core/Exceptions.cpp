/*
 * Gives each exception type its out-of-line constructor, destructor and type name. A message
 * passes up the chain of base constructors to Exception, which stores it; TypeName is virtual, so
 * code that catches a base still gets the thrown type's name.
 */
#include "engine/core/Exceptions.h"

namespace Engine {

Exception::Exception(String message) : message_(std::move(message)) {}
Exception::~Exception() = default;
const char* Exception::TypeName() const noexcept { return "Exception"; }

// Each line expands to three definitions. An ArgumentNullException hands its message through
// ArgumentException and SystemException, so their default messages are not used, and TypeName
// returns the first macro argument as text.
ENGINE_DEFINE_EXCEPTION(SystemException, Exception)
ENGINE_DEFINE_EXCEPTION(NullReferenceException, SystemException)
ENGINE_DEFINE_EXCEPTION(MissingReferenceException, SystemException)
ENGINE_DEFINE_EXCEPTION(InvalidCastException, SystemException)
ENGINE_DEFINE_EXCEPTION(IndexOutOfRangeException, SystemException)
ENGINE_DEFINE_EXCEPTION(KeyNotFoundException, SystemException)
ENGINE_DEFINE_EXCEPTION(ArgumentException, SystemException)
ENGINE_DEFINE_EXCEPTION(ArgumentNullException, ArgumentException)
ENGINE_DEFINE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
ENGINE_DEFINE_EXCEPTION(InvalidOperationException, SystemException)
ENGINE_DEFINE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
ENGINE_DEFINE_EXCEPTION(FormatException, SystemException)
ENGINE_DEFINE_EXCEPTION(ArithmeticException, SystemException)
ENGINE_DEFINE_EXCEPTION(DivideByZeroException, ArithmeticException)
ENGINE_DEFINE_EXCEPTION(NotImplementedException, SystemException)
ENGINE_DEFINE_EXCEPTION(NotSupportedException, SystemException)
ENGINE_DEFINE_EXCEPTION(OperationCanceledException, SystemException)
ENGINE_DEFINE_EXCEPTION(TaskCanceledException, OperationCanceledException)
ENGINE_DEFINE_EXCEPTION(IOException, SystemException)

} // namespace Engine
