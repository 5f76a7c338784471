// URI component escaping.
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/text/Text.h"
#include "engine/text/Uri.h"

using namespace Engine;

TEST(UriEscape, EscapesEveryReservedCharacterAsUtf8UpperCaseHex) {
    struct Case {
        String text;
        const char* expected;
    };
    // Only ASCII letters, digits and - _ . ~ pass unchanged. Other characters become one escape
    // for each UTF-8 byte, so the emoji gives four. A lone surrogate has no UTF-8 form and is
    // written as U+FFFD.
    const Case cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b&c=d/e?f#g", "a%20b%26c%3Dd%2Fe%3Ff%23g"},
        {"!*'();:@+$,[]", "%21%2A%27%28%29%3B%3A%40%2B%24%2C%5B%5D"},
        {"%\"<>\\^`{|}", "%25%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"line\r\nnext", "line%0D%0Anext"},
        {"\u00E9", "%C3%A9"},
        {"\U0001F600", "%F0%9F%98%80"},
        {Substring("\U0001F600", 0, 1), "%EF%BF%BD"},  // a lone surrogate
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Uri::EscapeDataString(c.text), String(c.expected)) << c.expected;
    // Null is refused, while empty text is valid and stays empty.
    EXPECT_THROW(Uri::EscapeDataString(String()), ArgumentNullException);
}
