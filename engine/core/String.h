#pragma once
// The one string type of the game: UTF-8 text that can also be null (null is
// distinct from empty), as the original runtime's strings are. Lengths and
// indices that the game counts are UTF-16 code units; engine/text adds the rest
// of the runtime's string behaviour as free functions.
#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Engine {

class String {
public:
    String() noexcept = default;  // null
    String(std::nullptr_t) noexcept {}
    String(const char* text);
    String(std::string text) noexcept : text_(std::move(text)), null_(false) {}
    String(std::string_view text) : text_(text), null_(false) {}
    String(const char* text, std::size_t size) : text_(text, size), null_(false) {}

    bool IsNull() const noexcept { return null_; }
    static bool IsNullOrEmpty(const String& s) noexcept { return s.null_ || s.text_.empty(); }

    // The UTF-8 bytes; empty for null. Use IsNull() to tell the two apart.
    const std::string& str() const noexcept { return text_; }
    const char* c_str() const noexcept { return text_.c_str(); }
    std::string_view view() const noexcept { return text_; }
    operator std::string_view() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }
    std::size_t size() const noexcept { return text_.size(); }  // bytes

    // Length in UTF-16 code units; throws NullReferenceException on null.
    int Length() const;

    String& operator+=(const String& other);

    friend bool operator==(const String& a, const String& b) noexcept {
        return a.null_ == b.null_ && a.text_ == b.text_;
    }
    friend bool operator==(const String& a, const char* b) noexcept { return a == String(b); }
    friend bool operator==(const String& a, std::nullptr_t) noexcept { return a.null_; }
    // Ordinal order; null sorts first.
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept {
        if (a.null_ != b.null_) return a.null_ ? std::strong_ordering::less : std::strong_ordering::greater;
        int c = a.text_.compare(b.text_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    std::string text_;
    bool null_ = true;
};

// Concatenation treats null as empty, as the runtime does; the result is never null.
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);

std::ostream& operator<<(std::ostream& os, const String& s);

} // namespace Engine

template <>
struct std::hash<Engine::String> {
    std::size_t operator()(const Engine::String& s) const noexcept {
        return s.IsNull() ? 0x9e3779b9u : std::hash<std::string>{}(s.str());
    }
};
