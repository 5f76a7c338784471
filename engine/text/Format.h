#pragma once
// Composite formatting, the runtime's String.Format:
//   Format("{0} of {1,5:N0}", done, total)
// A format item is {index[,width][:format]}: index from 0, width padded with
// spaces (negative for left alignment, counted in UTF-16 units), format handed
// to the argument (numbers: see Number.h; time spans: TimeSpan.h). "{{" and "}}"
// are literal braces. A malformed item, a stray brace or an index at or beyond
// the number of arguments throws FormatException; a null format throws
// ArgumentNullException. A null argument formats as empty text.
//
// FormatArg is the boxed argument (the runtime's object): numbers, bool,
// strings, UTF-16 units, and any type with a ToString() or ToString(format)
// member (held by value, or through a shared_ptr that may be null). An
// enumeration formats through a ToString(value) found for it, else as its number.
// Arguments are formatted when Format runs, so a stored argument list
// (std::vector<FormatArg>) shows the current state of the objects it holds.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/String.h"
#include "engine/text/Number.h"

namespace Engine {

namespace detail {
template <class T>
concept HasFormatToString = requires(const T& t, const String& f) {
    { t.ToString(f) } -> std::convertible_to<String>;
};
template <class T>
concept HasPlainToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<String>;
};
template <class T>
concept HasFreeToString = requires(const T& t) {
    { ToString(t) } -> std::same_as<String>;
};
// Outside FormatArg, whose own ToString would hide the enumeration's (found by
// argument-dependent lookup in the enumeration's namespace).
template <class T>
String FreeToString(const T& value) {
    return ToString(value);
}
} // namespace detail

class FormatArg {
public:
    FormatArg() = default;  // null
    FormatArg(std::nullptr_t) {}
    FormatArg(const String& value) : kind_(value.IsNull() ? Kind::Null : Kind::Text), text_(value) {}
    FormatArg(const char* value) : FormatArg(String(value)) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(bool value) : kind_(Kind::Text), text_(value ? "True" : "False") {}
    FormatArg(char16_t value) : kind_(Kind::Text), text_(Engine::ToString(value)) {}
    FormatArg(float value) : kind_(Kind::Single), single_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    template <FormattableInteger T>
    FormatArg(T value) : kind_(Kind::Custom) {
        custom_ = [value](const String& format) { return Engine::ToString(value, format); };
    }
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : kind_(Kind::Custom) {
        custom_ = [value](const String& format) -> String {
            if constexpr (detail::HasFreeToString<T>) {
                return detail::FreeToString(value);
            } else {
                return Engine::ToString(static_cast<std::underlying_type_t<T>>(value), format);
            }
        };
    }
    template <class T>
        requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
                 (detail::HasFormatToString<T> || detail::HasPlainToString<T>))
    FormatArg(const T& value) : kind_(Kind::Custom) {
        custom_ = [value](const String& format) { return Call(value, format); };
    }
    template <class T>
        requires(detail::HasFormatToString<T> || detail::HasPlainToString<T>)
    FormatArg(const std::shared_ptr<T>& value) : kind_(value ? Kind::Custom : Kind::Null) {
        if (value) custom_ = [value](const String& format) { return Call(*value, format); };
    }

    bool IsNull() const { return kind_ == Kind::Null; }
    // The argument's text under a format item's format (empty for none).
    String ToString(const String& format = {}) const;

private:
    template <class T>
    static String Call(const T& value, const String& format) {
        if constexpr (detail::HasFormatToString<T>) {
            return value.ToString(format);
        } else {
            return value.ToString();
        }
    }

    enum class Kind { Null, Text, Single, Double, Custom };
    Kind kind_ = Kind::Null;
    String text_;
    float single_ = 0;
    double double_ = 0;
    std::function<String(const String&)> custom_;
};

String Format(const String& format, std::span<const FormatArg> args);
inline String Format(const String& format, const std::vector<FormatArg>& args) {
    return Format(format, std::span<const FormatArg>(args));
}
template <class... Args>
String Format(const String& format, const Args&... args) {
    const FormatArg boxed[] = {FormatArg(), FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(boxed + 1, sizeof...(Args)));
}

} // namespace Engine
