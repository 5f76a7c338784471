/*
 * Fills an ability text by scanning it once for bracketed ids, then working out each distinct id's
 * value and swapping it into a copy. The scan reads the untouched input, so inserted markup is
 * never taken for a placeholder. BuildTooltipString is a coroutine, so its exceptions end up in
 * the task.
 */
#include "game/dialogue/AbilityTextUtil.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace DM {

using namespace Engine;

namespace {

// Plain ASCII ranges, so the result does not depend on the locale and bytes of accented letters do
// not match.
bool IsIdStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdChar(char c) { return IsIdStart(c) || (c >= '0' && c <= '9'); }

struct Placeholder {
    std::string whole;  // "[id]"
    std::string id;
};

// Every "[id]" of the text, left to right, without overlaps.
std::vector<Placeholder> FindPlaceholders(const std::string& text) {
    std::vector<Placeholder> found;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[' && i + 1 < text.size() && IsIdStart(text[i + 1])) {
            size_t end = i + 2;
            while (end < text.size() && IsIdChar(text[end])) ++end;
            if (end < text.size() && text[end] == ']') {
                // For "[damage]" at i = 0, end is 7: whole takes 8 characters and id the 6 from
                // index 1.
                found.push_back({text.substr(i, end - i + 1), text.substr(i + 1, end - i - 1)});
                i = end + 1;
                continue;
            }
        }
        // A failed match moves on by one character only, so "[a[b]" still yields "[b]".
        ++i;
    }
    return found;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Skips the inserted text, which would otherwise be searched again and could loop forever
        // if it contained what.
        at += with.size();
    }
}

} // namespace

Task<String> AbilityTextUtil::BuildTooltipString(Ref<AbilityData> ability, String text, bool upgraded) {
    if (text.IsNull()) throw ArgumentNullException("An ability text to fill is null.");
    if (!ability) throw NullReferenceException("No ability to fill the text '" + text + "' from.");
    std::string result = text.str();
    // A repeated placeholder was already replaced everywhere by its first match.
    std::unordered_set<std::string> done;
    for (const Placeholder& match : FindPlaceholders(text.str())) {
        if (!done.insert(match.whole).second) continue;
        std::shared_ptr<AbilityVariable> variable = ability->GetVariable(String(match.id));
        const int32_t base = variable->GetBaseValue(upgraded);
        const int32_t value = ability->CalculateVariable(variable, upgraded);
        // With a base of 5, a value of 3 takes BelowFormat, 7 AboveFormat and 5 EqualFormat.
        const char* format = value < base ? BelowFormat : value > base ? AboveFormat : EqualFormat;
        ReplaceAll(result, match.whole, Format(String(format), value).str());
    }
    co_return String(std::move(result));
}

} // namespace DM
