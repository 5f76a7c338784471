/*
 * Counts UTF-16 units in UTF-8 text, joins strings and turns exceptions into readable text.
 */
#include "engine/core/String.h"

#include <ostream>

#include "engine/core/Exceptions.h"

namespace Engine {

String::String(const char* text) : null_(text == nullptr) {
    if (text) text_ = text;
}

int String::Length() const {
    if (null_) throw NullReferenceException();
    int units = 0;
    // Only lead bytes count, so nothing is decoded: a 2-byte, a 3-byte and a 4-byte character take
    // 9 bytes but give 1 + 1 + 2 = 4 units.
    for (unsigned char c : text_) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += (c >= 0xF0) ? 2 : 1;      // 4-byte sequences are surrogate pairs
    }
    return units;
}

String& String::operator+=(const String& other) {
    text_ += other.text_;
    // Even null += null ends as empty, non-null text.
    null_ = false;
    return *this;
}

String operator+(const String& a, const String& b) { return String(a.str() + b.str()); }
String operator+(const String& a, const char* b) { return String(a.str() + (b ? b : "")); }
String operator+(const char* a, const String& b) { return String(std::string(a ? a : "") + b.str()); }

std::ostream& operator<<(std::ostream& os, const String& s) { return os << s.str(); }

String DescribeException(const std::exception& e) {
    if (auto* ex = dynamic_cast<const Exception*>(&e)) return String(ex->TypeName()) + ": " + ex->Message();
    return String("Exception: ") + e.what();
}

String DescribeException(const std::exception_ptr& e) {
    if (!e) return "Exception: (null)";
    // An exception_ptr cannot be inspected directly, so it is rethrown here to regain a typed
    // reference.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return DescribeException(ex);
    } catch (...) {
        return "Exception: unknown exception";
    }
}

} // namespace Engine
