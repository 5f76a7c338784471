/*
 * A collection of stateless helpers that turn numbers, colours, vectors, versions and times into
 * text and back, look up type names, step over grid lines and start external commands. The text
 * helpers share one pattern: RequireText rejects null text, the work is done on UTF-16 units or on
 * split parts, and fixed wording comes from the Literals constants. The parsers cut off a text
 * form's frame, split the rest and read the parts by position. The only state kept between calls
 * is the list of child process ids, which RunSh fills and also prunes on its next call.
 */
#include "kelmo/helpers/ZeRereGeneral.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/text/Char.h"
#include "engine/text/Number.h"
#include "engine/text/Parse.h"
#include "engine/text/Text.h"
#include "engine/text/Utf16.h"
#include "kelmo/helpers/ZeRereLiterals.h"

// Declared at global scope because it is the C library's variable; inside the namespace it would
// name a different symbol. RunSh hands it on so that a child inherits this process's environment.
extern char** environ;

namespace Kelmo::ZeRere {

using Engine::Color;
using Engine::Mathf;
using Engine::String;
using Engine::Vector2;
using Engine::Vector3;

namespace {

String Lit(std::string_view literal) { return String(literal); }

// Hands back the same reference it was given, so the check can sit inside a larger expression
// without copying the text.
const String& RequireText(const String& text) {
    if (text.IsNull()) throw Engine::NullReferenceException();
    return text;
}

// The parts of an engine text form between its head and its closing character.
std::vector<String> SplitTrimmed(const String& text, int head) {
    RequireText(text);
    // head counts the leading characters up to and including the opening bracket, and the extra 1
    // drops the closing one. "(1.0, 2.0)" has length 10, so head 1 keeps 8 characters: "1.0, 2.0".
    String inner = Engine::Substring(text, head, text.Length() - head - 1);
    return Engine::Split(inner, Engine::CharAt(Lit(Literals::groupSeparator), 0));
}

// Turns a text with too few parts into an exception instead of a read past the vector's end.
// Surplus parts go unnoticed, as the callers ask only for the indices they need.
const String& PartAt(const std::vector<String>& parts, std::size_t index) {
    if (index >= parts.size()) throw Engine::IndexOutOfRangeException();
    return parts[index];
}

// The runtime's double-to-int cast of the time totals (truncation).
int32_t Truncate(double value) { return Mathf::ToInt32(value); }

} // namespace

// --- numbers as text ---

String AddCommas(int32_t value) { return AddCommas(Engine::ToString(value)); }

String AddCommas(const String& digits) {
    std::u16string units = Engine::ToUtf16(RequireText(digits).view());
    bool negative = Engine::CharAt(digits, 0) == u'-';
    std::u16string separator = Engine::ToUtf16(Literals::groupSeparator);
    std::u16string out = Engine::ToUtf16(Literals::start);
    auto length = static_cast<int64_t>(units.size());
    for (int64_t i = 0; i < length; ++i) {
        // Separators are placed by the count of digits still to come, and the sign is left out of
        // the count of digits already written. For "-123456" (length 7) one goes before the 4,
        // where i = 4 and 7 - 4 = 3. At i = 1 the remainder is also 0, and only the sign shift
        // stops a separator right after the minus.
        if (i - (negative ? 1 : 0) > 0 && (length - i) % 3 == 0) out += separator;
        out += units[static_cast<std::size_t>(i)];
    }
    return Engine::FromUtf16(out);
}

String AddSign(int32_t value) {
    if (value > 0) return Lit(Literals::plus) + Engine::ToString(value);
    // In 64 bits, so int.MinValue has an absolute value.
    int64_t magnitude = -static_cast<int64_t>(value);
    return Lit(Literals::minus) + Engine::ToString(magnitude);
}

String PrependZeroes(int32_t value, int32_t width) {
    String text = Engine::ToString(value);
    // Each pass must lengthen the text or the loop would not end, so the fill literal has to hold
    // at least one character. Text already at or over the width is returned as it is.
    String fill = Lit(Literals::fill);
    while (text.Length() < width) text = fill + text;
    return text;
}

int32_t ObjectToInt(const Engine::FormatArg& value) {
    return Engine::Int32::Parse(value.IsNull() ? String("") : value.ToString());
}

bool ObjectToBool(const Engine::FormatArg& value) {
    return Engine::Boolean::Parse(value.IsNull() ? String("") : value.ToString());
}

float ParseVersion(const String& version) {
    try {
        // Checked inside the try block, so null text takes the same path as an unreadable number:
        // a log entry and -1.
        RequireText(version);
        int dot = Engine::IndexOf(version, u'.');
        if (dot < 0) return Engine::Single::Parse(version);
        String head = Engine::Substring(version, 0, dot);
        // Only the first dot may separate the fraction, so separators in the rest are replaced
        // before parsing. "1.2.3" is split into head "1" and rest "2.3", and the format then joins
        // both into one number.
        String rest = Engine::Replace(Engine::Substring(version, dot + 1), Lit(Literals::decimalSeparator),
                                      Lit(Literals::start));
        return Engine::Single::Parse(Engine::Format(Lit(Literals::versionFormat), head, rest));
    } catch (const std::exception&) {
        Engine::Debug::Log(Lit(Literals::versionFailure));
        return -1.0f;
    }
}

String Quote(const Engine::FormatArg& value) {
    const Engine::FormatArg args[] = {value};
    return Engine::Format(Lit(Literals::quoteFormat), std::span<const Engine::FormatArg>(args));
}

// --- parsing the engine's text forms ---

Vector2 ParseVector2(const String& text) {
    std::vector<String> parts = SplitTrimmed(text, 1);
    Vector2 v;
    v.x = Engine::Single::Parse(PartAt(parts, 0));
    v.y = Engine::Single::Parse(PartAt(parts, 1));
    return v;
}

Vector3 ParseVector3(const String& text) {
    std::vector<String> parts = SplitTrimmed(text, 1);
    Vector3 v;
    v.x = Engine::Single::Parse(PartAt(parts, 0));
    v.y = Engine::Single::Parse(PartAt(parts, 1));
    v.z = Engine::Single::Parse(PartAt(parts, 2));
    return v;
}

Color ParseColor(const String& text) {
    // Five characters are skipped, which fits a form such as "RGBA(1.0, 0.5, 0.0, 1.0)". The
    // prefix itself is not compared with anything, and all four parts must be present.
    std::vector<String> parts = SplitTrimmed(text, 5);
    Color c = Color::white();
    c.r = Engine::Single::Parse(PartAt(parts, 0));
    c.g = Engine::Single::Parse(PartAt(parts, 1));
    c.b = Engine::Single::Parse(PartAt(parts, 2));
    c.a = Engine::Single::Parse(PartAt(parts, 3));
    return c;
}

// --- text ---

String ReverseString(const String& text) { return Engine::Reverse(RequireText(text)); }

String CleanString(const String& text) {
    std::u16string units = Engine::ToUtf16(RequireText(text).view());
    std::u16string replacement = Engine::ToUtf16(Literals::surrogateReplacement);
    std::u16string out = Engine::ToUtf16(Literals::start);
    for (char16_t unit : units) {
        // The test runs per UTF-16 unit, so a character stored as a surrogate pair yields the
        // replacement twice.
        if (Engine::Char::IsSurrogate(unit))
            out += replacement;
        else
            out += unit;
    }
    return Engine::FromUtf16(out);
}

String RemoveWhitespace(const String& text) {
    // The pattern is a run of white space, replaced by the start literal.
    std::u16string units = Engine::ToUtf16(RequireText(text).view());
    std::u16string replacement = Engine::ToUtf16(Literals::start);
    std::u16string out;
    bool inRun = false;
    for (char16_t unit : units) {
        if (Engine::Char::IsWhiteSpace(unit)) {
            if (!inRun) out += replacement;
            inRun = true;
        } else {
            out += unit;
            inRun = false;
        }
    }
    return Engine::FromUtf16(out);
}

String RandomLetter(bool withGaps) {
    // The upper bound is excluded. With gaps, 0 to 25 select a letter and the five values 26 to 30
    // all select the gap, so about 5 draws in 31 give a gap.
    int32_t r = Engine::Random::Range(0, withGaps ? 31 : 26);
    if (r < 26) return Lit(Literals::letters[static_cast<std::size_t>(r)]);
    return Lit(Literals::gap);
}

String RandomString(int32_t length, bool withGaps) {
    std::string out(Literals::start);
    for (int32_t i = 0; i < length; ++i) out += RandomLetter(withGaps).str();
    return String(std::move(out));
}

// --- time ---

String ReadableTimespan(Engine::TimeSpan span) {
    // Testing for long spans first also keeps the totals of positive spans below within int32_t:
    // 366 days are 31,622,400 seconds.
    if (Truncate(span.TotalDays()) >= 366) return Lit(Literals::overAYear);
    int32_t hours = Truncate(span.TotalHours());
    int32_t minutes = Truncate(span.TotalMinutes());
    // minutes is the total, not the part within the hour, so both remainders are taken from
    // totals. For 3725 seconds: hours 1, minutes 62, seconds 3725 - 3720 = 5, and the hours form
    // shows 62 - 60 = 2 minutes.
    int32_t seconds = Truncate(span.TotalSeconds()) - minutes * 60;
    String secondsText = PrependZeroes(seconds, 2);
    if (hours <= 0) return Engine::Format(Lit(Literals::minutesFormat), minutes, secondsText);
    return Engine::Format(Lit(Literals::hoursFormat), hours, PrependZeroes(minutes - hours * 60, 2), secondsText);
}

String GetTimestamp() { return GetTimestamp(Engine::DateTime::Now()); }

String GetTimestamp(const Engine::DateTime& time) { return time.ToString(Lit(Literals::timestampFormat)); }

Engine::DateTime ParseTimestamp(const String& text) {
    // Uses the same format literal as GetTimestamp, so a change to it also changes which stored
    // timestamps can be read back.
    return Engine::DateTime::ParseExact(text, Lit(Literals::timestampFormat));
}

// --- types ---

const Engine::TypeInfo* FindType(const String& fullName) {
    for (const Engine::TypeInfo* type : Engine::TypeInfo::All())
        if (type->FullName() == fullName) return type;
    return nullptr;
}

String ClassNameOf(const String& fullName) {
    int last = Engine::LastIndexOf(RequireText(fullName), Lit(Literals::decimalSeparator),
                                   Engine::StringComparison::Ordinal);
    if (last < 0) return fullName;
    return Engine::Substring(fullName, last + 1);
}

String Detail::CppTypeName(const std::type_info& type) {
    std::string name = Engine::Detail::DemangledName(type).str();
    // Each replacement shortens the name by one, so the search resumes at i + 1, just after the
    // new dot. "A::B::C" becomes "A.B::C" and then "A.B.C".
    for (std::size_t i = name.find("::"); i != std::string::npos; i = name.find("::", i + 1)) name.replace(i, 2, ".");
    return String(std::move(name));
}

const Engine::TypeInfo* Detail::RegisteredType(const std::type_info& type) { return Engine::TypeInfo::Find(type); }

// --- colours ---

Color Alpha(Color color, float factor) {
    // The colour is a by-value copy, so the caller's stays unchanged. The product is not clamped.
    color.a *= factor;
    return color;
}

Color HardAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

Color Alpha(float alpha) { return Color(1.0f, 1.0f, 1.0f, alpha); }

Color RandomColor() {
    // Drawn in separate statements to fix the order red, green, blue. As constructor arguments in
    // parentheses their evaluation order would be unspecified, and one seed could give different
    // colours.
    float r = Engine::Random::Range(0.3f, 1.0f);
    float g = Engine::Random::Range(0.3f, 1.0f);
    float b = Engine::Random::Range(0.3f, 1.0f);
    return Color(r, g, b, 1.0f);
}

String IntToHex(int32_t digit) {
    if (digit < 0 || static_cast<std::size_t>(digit) >= Literals::hexAlphabet.size())
        throw Engine::IndexOutOfRangeException();
    std::string out(Literals::start);
    out += Literals::hexAlphabet[static_cast<std::size_t>(digit)];
    return String(std::move(out));
}

int32_t HexToInt(char16_t digit) {
    if (digit >= u'1' && digit <= u'9') return digit - u'0';
    if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
    // Reached by '0' and by every character outside 1-9 and A-F, lowercase letters included.
    return 0;
}

String ColorToHex(Color color) {
    std::string out(Literals::start);
    for (float channel : {color.r, color.g, color.b}) {
        int32_t n = Mathf::RoundToInt(channel * 255.0f);
        // Keeps both alphabet indices within 0 to 15; a channel that rounds outside 0 to 255
        // throws instead. A channel of 0.5 gives 128, hence digits 8 and 0. Alpha is not written.
        if (n < 0 || n > 255) throw Engine::IndexOutOfRangeException();
        out += Literals::hexAlphabet[static_cast<std::size_t>(n / 16)];
        out += Literals::hexAlphabet[static_cast<std::size_t>(n % 16)];
    }
    return String(std::move(out));
}

Color HexToColor(const String& text) {
    RequireText(text);
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        // Digits are read in pairs from index 0, so the text must not begin with a prefix. In
        // "FF8000" the second pair gives 8 * 16 + 0 = 128, a green of about 0.502.
        int32_t hi = HexToInt(Engine::CharAt(text, i * 2));
        int32_t lo = HexToInt(Engine::CharAt(text, i * 2 + 1));
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], 1.0f);
}

// --- points and lines ---

Vector3 GetClosest(Vector3 point, const Engine::List<Vector3>& candidates, std::optional<float> maxDistance) {
    float best = std::numeric_limits<float>::max();
    // Starts as the point itself, which is therefore the result when the list is empty or no
    // candidate is within maxDistance.
    Vector3 result = point;
    for (const Vector3& c : candidates.items()) {
        float sq = (point - c).sqrMagnitude();
        // Squared distances suffice for ranking, so the root is taken only for the limit. The
        // strict comparison keeps the first of equally near candidates, and its negated form also
        // skips NaN.
        if (!(sq < best)) continue;
        if (maxDistance && Mathf::Sqrt(sq) > *maxDistance) continue;
        best = sq;
        result = c;
    }
    return result;
}

bool IsCloser(float a, float b, float& best) {
    float d = Mathf::Abs(a - b);
    if (best > d) {
        best = d;
        return true;
    }
    return false;
}

bool IsCloser(Vector3 a, Vector3 b, float& best) {
    // best holds a squared distance here but a plain one in the float overload, so one running
    // value must not be shared between the two.
    float d = (a - b).sqrMagnitude();
    if (best > d) {
        best = d;
        return true;
    }
    return false;
}

std::vector<Vector2> BreLineAlgorithm(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // 64-bit error terms: ends far apart must not overflow them.
    int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0);
    int64_t dy = std::llabs(static_cast<int64_t>(y1) - y0);
    // Equal coordinates give -1, which is harmless because the error terms then never step along
    // that axis.
    int64_t sx = x1 > x0 ? 1 : -1;
    int64_t sy = y1 > y0 ? 1 : -1;
    int64_t err = dx - dy;
    int64_t x = x0, y = y0;
    std::vector<Vector2> cells;
    while (true) {
        cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
        if (x == x1 && y == y1) break;
        // Both tests use this one value, taken before err changes, so a single pass can step on
        // both axes. From (0,0) to (2,1), err starts at 1: the first pass moves x only, the second
        // has e2 = 0 and moves both, giving (0,0), (1,0), (2,1).
        int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    return cells;
}

// --- process ---

namespace {
std::vector<pid_t>& StartedChildren() {
    static std::vector<pid_t> children;
    return children;
}

// Collects the exit status of children that have finished, so none is left a zombie.
void ReapFinishedChildren() {
    auto& children = StartedChildren();
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        // WNOHANG returns 0 for a child still running, which stays listed. Waiting on each id
        // separately leaves children started elsewhere alone, and ECHILD means there is nothing
        // left to collect for this id.
        pid_t r = ::waitpid(*it, &status, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = children.erase(it);
        else
            ++it;
    }
}
} // namespace

void RunSh(const String& command, const std::vector<String>& arguments) {
    if (command.IsNull()) throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'command')");
    ReapFinishedChildren();
    std::vector<std::string> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(command.str());
    for (const String& argument : arguments) storage.push_back(argument.str());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    // Pointers are taken only once storage is complete, because adding strings could move them and
    // leave argv dangling. storage must also outlive the spawn call.
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The command is looked up on PATH and each argument arrives as its own argv entry, with no
    // shell splitting it. The error comes back as the return value, not through errno, hence
    // strerror(rc).
    int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        throw Engine::SystemException("Could not start '" + command.str() + "': " + std::strerror(rc));
    // Recorded only after a successful start, since pid has no defined value otherwise. The call
    // does not wait for the child; a later RunSh collects its status.
    StartedChildren().push_back(pid);
}

} // namespace Kelmo::ZeRere
