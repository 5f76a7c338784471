/*
 * Holds a label's string and style, marks the graphic for rebuilding when one of them changes, and
 * works out preferred sizes on request. Both size methods strip the markup through
 * VisibleCharacters and lay the rest out with a fresh TextMetrics; nothing is cached, so each call
 * repeats that work.
 */
#include "engine/ui/Text.h"

#include <string_view>

#include "engine/text/Utf16.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Text, "Engine") {
    type.Field("m_Text", &Text::m_Text, FieldAccess::Protected);
    type.Field("m_FontSize", &Text::m_FontSize, FieldAccess::Protected);
    type.Field("m_FontStyle", &Text::m_FontStyle, FieldAccess::Protected);
    type.Field("m_Alignment", &Text::m_Alignment, FieldAccess::Protected);
    type.Field("m_LineSpacing", &Text::m_LineSpacing, FieldAccess::Protected);
    type.Field("m_RichText", &Text::m_RichText, FieldAccess::Protected);
    type.Field("m_HorizontalOverflow", &Text::m_HorizontalOverflow, FieldAccess::Protected);
    type.Field("m_VerticalOverflow", &Text::m_VerticalOverflow, FieldAccess::Protected);
}

namespace {

// Takes the text between the brackets, drops a leading slash and cuts at the equals sign:
// "size=20" gives "size" and "/color" gives "color". The tag must not be empty, since its first
// character is read unchecked. Names match in lower case only.
bool IsLabelTag(std::u32string_view tag) {
    auto body = tag.substr(tag[0] == U'/' ? 1 : 0);
    auto name = body.substr(0, body.find(U'='));
    return name == U"b" || name == U"i" || name == U"size" || name == U"color" || name == U"material";
}

} // namespace

// Works on code points, so a surrogate pair counts as one character. "a<b>c</b>" becomes "ac";
// tags are not paired, so a lone closing tag vanishes too, while unknown tags stay as text.
std::u32string Text::VisibleCharacters() const {
    std::u32string all = ToCodePoints(m_Text.str());
    if (!m_RichText) return all;
    std::u32string out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == U'<') {
            std::size_t close = all.find(U'>', i + 1);
            if (close != std::u32string::npos && close > i + 1 &&
                IsLabelTag(std::u32string_view(all).substr(i + 1, close - i - 1))) {
                // Jumps to the closing bracket; the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        out.push_back(all[i]);
    }
    return out;
}

void Text::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::text(const String& value) {
    // A null string shows as empty.
    String v = value.IsNull() ? String("") : value;
    // Compared after null has become empty, so setting null on an empty label marks nothing dirty.
    if (m_Text == v) return;
    m_Text = v;
    Changed();
}

void Text::fontSize(int32_t value) {
    if (m_FontSize == value) return;
    m_FontSize = value;
    Changed();
}

void Text::fontStyle(FontStyle value) {
    if (m_FontStyle == value) return;
    m_FontStyle = value;
    Changed();
}

void Text::alignment(TextAnchor value) {
    if (m_Alignment == value) return;
    m_Alignment = value;
    Changed();
}

void Text::lineSpacing(float value) {
    if (m_LineSpacing == value) return;
    m_LineSpacing = value;
    Changed();
}

void Text::supportRichText(bool value) {
    if (m_RichText == value) return;
    m_RichText = value;
    Changed();
}

void Text::horizontalOverflow(HorizontalWrapMode value) {
    if (m_HorizontalOverflow == value) return;
    m_HorizontalOverflow = value;
    Changed();
}

void Text::verticalOverflow(VerticalWrapMode value) {
    if (m_VerticalOverflow == value) return;
    m_VerticalOverflow = value;
    Changed();
}

float Text::preferredWidth() const {
    TextMetrics m;
    m.fontSize = static_cast<float>(m_FontSize);
    m.lineHeight = 1.2f * m_LineSpacing;
    // Wrapping stays off here, so only newlines split the text and the longest line decides the
    // width.
    return m.Width(m.Layout(VisibleCharacters()));
}

float Text::preferredHeight() const {
    TextMetrics m;
    m.fontSize = static_cast<float>(m_FontSize);
    m.lineHeight = 1.2f * m_LineSpacing;
    RectTransform* rt = rectTransform();
    // Wrapping uses the rectangle's current width, so the width must be settled before this is
    // read. At size 14 and width 70, ten characters fit; fifteen without a space take two lines of
    // 16.8, giving 33.6.
    m.wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap && rt;
    m.wrapWidth = rt ? rt->rect().width() : 0.0f;
    return m.Height(m.Layout(VisibleCharacters()));
}

} // namespace Engine
