/*
 * Turns marked-up text into the characters that take space and the link ranges over them.
 * ParseRichText walks the code points once: plain characters are copied, a recognised tag is
 * skipped as a whole, and an unrecognised one gives back only its opening bracket so that scanning
 * goes on right behind it. Link positions count output characters, not positions in the source
 * text.
 */
#include "engine/textmesh/TMP_RichText.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/text/Utf16.h"

namespace Engine {

namespace {

// Lower case, because names pass through Lower before the lookup. noparse and sprite are not
// listed: the parser handles them before it searches here.
constexpr std::array<std::u32string_view, 37> kTags = {
    U"align", U"alpha", U"b", U"color", U"cspace", U"font", U"font-weight", U"gradient", U"i", U"indent",
    U"line-height", U"line-indent", U"link", U"lowercase", U"margin", U"margin-left", U"margin-right", U"mark",
    U"mspace", U"nobr", U"page", U"pos", U"rotate", U"s", U"size", U"smallcaps", U"space", U"strikethrough",
    U"style", U"sub", U"sup", U"u", U"uppercase", U"voffset", U"width", U"allcaps", U"br",
};

std::u32string Lower(std::u32string_view s) {
    std::u32string out(s);
    for (auto& c : out) {
        // Folds ASCII letters only, which is enough to match the names in kTags.
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    }
    return out;
}

std::u32string_view Trim(std::u32string_view s) {
    while (!s.empty() && (s.front() == U' ' || s.front() == U'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == U' ' || s.back() == U'\t')) s.remove_suffix(1);
    return s;
}

std::u32string_view Unquote(std::u32string_view v) {
    v = Trim(v);
    // Strips one matching pair of quotes. The size test keeps a single quote mark from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front()) {
        v.remove_prefix(1);
        v.remove_suffix(1);
    }
    return v;
}

bool IsHexColour(std::u32string_view body) {
    if (body.empty() || body.front() != U'#') return false;
    auto digits = body.substr(1);
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) return false;
    return std::all_of(digits.begin(), digits.end(), [](char32_t c) {
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
    });
}

String ToString32(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return String(out);
}

} // namespace

TMP_ParsedText ParseRichText(const String& text, bool richText) {
    TMP_ParsedText out;
    std::u32string all = ToCodePoints(text.IsNull() ? std::string_view() : std::string_view(text.str()));
    bool noparse = false;
    // An index rather than a pointer, since push_back may move the elements of out.links.
    int openLink = -1;
    auto closeLink = [&] {
        if (openLink < 0) return;
        auto& link = out.links[static_cast<std::size_t>(openLink)];
        link.length = static_cast<int32_t>(out.characters.size()) - link.first;
        openLink = -1;
    };

    for (std::size_t i = 0; i < all.size(); ++i) {
        char32_t c = all[i];
        if (!richText || c != U'<') {
            out.characters.push_back(c);
            continue;
        }
        std::size_t close = all.find(U'>', i + 1);
        if (close == std::u32string::npos) {
            out.characters.push_back(c);
            continue;
        }
        std::u32string_view body(all.data() + i + 1, close - i - 1);
        bool closing = !body.empty() && body.front() == U'/';
        std::u32string_view rest = closing ? body.substr(1) : body;
        // The name ends at the first equals sign or space. npos is the largest value, so min also
        // works when one of them is absent. In "a < b <b>" the first bracket's body starts with a
        // space, the name comes out empty, and the bracket stays as text while the later tag is
        // still found.
        std::size_t cut = std::min(rest.find(U'='), rest.find(U' '));
        std::u32string name = Lower(Trim(rest.substr(0, cut)));
        std::u32string_view value = cut == std::u32string_view::npos ? std::u32string_view() : rest.substr(cut + 1);

        // Comes before the other tag checks, so only the closing noparse has an effect here.
        // Without one, the rest of the text is shown as written.
        if (noparse) {
            if (closing && name == U"noparse") {
                noparse = false;
                i = close;
            } else {
                out.characters.push_back(c);
            }
            continue;
        }
        if (name == U"noparse" && !closing) {
            noparse = true;
            i = close;
            continue;
        }
        if (!closing && IsHexColour(body)) {
            i = close;
            continue;
        }
        if (name == U"sprite" && !closing) {
            out.characters.push_back(U'\uFFFC');
            i = close;
            continue;
        }
        bool known = std::find(kTags.begin(), kTags.end(), std::u32string_view(name)) != kTags.end();
        if (!known) {
            out.characters.push_back(c);
            continue;
        }
        // The tag is recognised and consumed from here on. Only br and link leave a trace in the
        // result.
        i = close;
        if (name == U"br") {
            out.characters.push_back(U'\n');
        } else if (name == U"link") {
            if (closing) {
                closeLink();
            } else {
                closeLink();
                TMP_ParsedLink link;
                link.id = ToString32(Unquote(value));
                link.first = static_cast<int32_t>(out.characters.size());
                out.links.push_back(link);
                openLink = static_cast<int>(out.links.size()) - 1;
            }
        }
    }
    // A link still open at the end of the text runs to the last character.
    closeLink();
    return out;
}

} // namespace Engine
