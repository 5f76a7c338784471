// Composite formatting: items, alignment, per-item formats, braces and errors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/text/TimeSpan.h"

using namespace Engine;

namespace {

// Offers ToString without a format, the form used for a plain {0}.
struct Score {
    int points = 0;
    String ToString() const { return Engine::Format("{0} pts", points); }
};

// Offers ToString with a format: the text after the colon is handed over as it stands. With F1,
// 2.25 is an exact tie and goes to the even digit, giving "$2.2".
struct Money {
    double amount = 0;
    String ToString(const String& format) const { return String("$") + Engine::ToString(amount, format); }
};

// Has no ToString of its own, so its number is printed, and number formats apply: 7, or 007 with
// D3.
enum class Mode { Idle = 0, Busy = 7 };

} // namespace

TEST(CompositeFormat, Table) {
    struct Case {
        String actual;
        const char* expected;
    };
    // A positive width pads on the left, a negative one on the right: {0,5} turns 42 into three
    // spaces and "42". Doubled braces stand for single ones, so {{{0}}} is a brace, the item and a
    // brace. Null arguments print as nothing.
    const Case cases[] = {
        {Format("{0} of {1}", 3, 5), "3 of 5"},
        {Format("{0,5}|{1,-5}|", 42, "ab"), "   42|ab   |"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{1,8:F2}|{0}", "x", 3.14159), "    3.14|x"},
        {Format("{0 , -4 :D2}|", 7), "07  |"},
        {Format("{{{0}}}", 7), "{7}"},
        {Format("{{}}"), "{}"},
        {Format("{0}{0}{1}", "x", "y"), "xxy"},
        {Format("{0}", true), "True"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0:P0}", 0.25f), "25 %"},
        {Format("[{0}]", nullptr), "[]"},
        {Format("[{0}]", String()), "[]"},
        {Format("{0,3}", "\u00E9"), "  \u00E9"},  // width in UTF-16 units
        {Format("{0:mm\\:ss}", TimeSpan::FromSeconds(75)), "01:15"},
        {Format("{0}", Score{3}), "3 pts"},
        {Format("{0:F1}", Money{2.25}), "$2.2"},
        {Format("{0}|{0:D3}", Mode::Busy), "7|007"},
        {Format("{0}", u'x'), "x"},
        {Format("{0}", int64_t(-5)), "-5"},
    };
    int row = 0;
    for (const auto& c : cases) EXPECT_EQ(c.actual, String(c.expected)) << "row " << row++;
}

TEST(CompositeFormat, ErrorsAreFormatExceptions) {
    const char* malformed[] = {"{", "}", "{0", "{x}", "{ 0}", "{0,}", "{0,-}", "{0:{}", "a}b", "{-1}", "{0:N0", "{1000000}"};
    // One argument is passed, so texts such as "{0" fail for their form and not for want of a
    // value.
    for (const char* f : malformed) EXPECT_THROW(Format(f, 1), FormatException) << f;
    EXPECT_THROW(Format("{2}", 1, 2), FormatException);  // index beyond the arguments
    EXPECT_THROW(Format("{0}"), FormatException);
    // A null format is told apart from a malformed one by its exception; as an argument, the same
    // null string is accepted.
    EXPECT_THROW(Format(String(), 1), ArgumentNullException);
    EXPECT_THROW(Format("{0:Q}", 1), FormatException);  // the argument rejects its format
}

TEST(CompositeFormat, StoredArgumentsFormatCurrentState) {
    auto score = std::make_shared<Score>();
    // The argument holds the pointer, not the text, so each Format call reads the object as it is
    // then. The empty pointer at the end prints as nothing.
    std::vector<FormatArg> args = {score, "left", std::shared_ptr<Score>()};
    score->points = 9;
    EXPECT_EQ(Format("{0} {1}{2}", args), String("9 pts left"));
    score->points = 10;
    EXPECT_EQ(Format("{0}", args), String("10 pts"));
}

namespace Zoo {
enum class Animal { Cat = 1 };
// Must stay in the namespace of the enumeration, where argument-dependent lookup finds it;
// otherwise Cat would print as a number, as Mode does.
Engine::String ToString(Animal a) { return a == Animal::Cat ? "Cat" : "?"; }
} // namespace Zoo

TEST(CompositeFormat, AnEnumerationWithItsOwnNamesPrintsThem) {
    EXPECT_EQ(Engine::Format("{0} and {1}", Zoo::Animal::Cat, 3), "Cat and 3");
}
