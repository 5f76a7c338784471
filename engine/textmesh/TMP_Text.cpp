/*
 * Keeps the text and its style, lays the text out on demand and builds one quad for each drawn
 * character. Setters only mark the graphic dirty. Queries and OnPopulateMesh go through Layout,
 * which compares its inputs with those of the cached result and recomputes the characters, lines,
 * links and bounds when they differ. The preferred sizes bypass that cache and measure the text
 * afresh.
 */
#include "engine/textmesh/TMP_Text.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/text/Utf16.h"
#include "engine/textmesh/TMP_FontAsset.h"
#include "engine/textmesh/TMP_RichText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace Engine {

ENGINE_DEFINE_TYPE(TMP_Text, "Engine") {
    type.Field("m_text", &TMP_Text::m_text, FieldAccess::Protected);
    type.Field("m_fontAsset", &TMP_Text::m_fontAsset, FieldAccess::Protected);
    type.Field("m_sharedMaterial", &TMP_Text::m_sharedMaterial, FieldAccess::Protected);
    type.Field("m_fontSize", &TMP_Text::m_fontSize, FieldAccess::Protected);
    type.Field("m_fontStyle", &TMP_Text::m_fontStyle, FieldAccess::Protected);
    type.Field("m_textAlignment", &TMP_Text::m_textAlignment, FieldAccess::Protected);
    type.Field("m_enableWordWrapping", &TMP_Text::m_enableWordWrapping, FieldAccess::Protected);
    type.Field("m_isRichText", &TMP_Text::m_isRichText, FieldAccess::Protected);
    type.Field("m_isOrthographic", &TMP_Text::m_isOrthographic, FieldAccess::Protected);
    type.Field("m_maxVisibleCharacters", &TMP_Text::m_maxVisibleCharacters, FieldAccess::Protected);
}

namespace {

// White space still gets a box and an index, but no quad and no share in the text bounds.
bool TakesInk(char32_t c) {
    return !(c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0 || c == 0x3000 || c == 0x200B);
}

String ToText(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return String(out);
}

} // namespace

// ---------------------------------------------------------------------------
// Properties

void TMP_Text::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void TMP_Text::text(const String& value) {
    // Null is compared separately, so a switch between null and empty text counts as a change.
    if (m_text == value && m_text.IsNull() == value.IsNull()) return;
    m_text = value;
    Changed();
}

void TMP_Text::maxVisibleCharacters(int32_t value) {
    if (m_maxVisibleCharacters == value) return;
    m_maxVisibleCharacters = value;
    // The limit is applied in OnPopulateMesh and is not part of LayoutKey, so the layout stays
    // valid.
    SetVerticesDirty();
}

void TMP_Text::font(Ref<TMP_FontAsset> value) {
    m_fontAsset = std::move(value);
    Changed();
}

void TMP_Text::fontSharedMaterial(Ref<Material> value) {
    m_sharedMaterial = std::move(value);
    // The material has no influence on character positions, so neither layout nor vertices are
    // marked.
    SetMaterialDirty();
}

void TMP_Text::fontSize(float value) {
    if (m_fontSize == value) return;
    m_fontSize = value;
    Changed();
}

void TMP_Text::fontStyle(FontStyles value) {
    if (m_fontStyle == value) return;
    m_fontStyle = value;
    Changed();
}

void TMP_Text::alignment(TextAlignmentOptions value) {
    if (m_textAlignment == value) return;
    m_textAlignment = value;
    // Alignment moves lines inside the rectangle without altering the preferred sizes, so no
    // layout rebuild is requested. It is part of LayoutKey, so the next Layout call still
    // repositions the characters.
    SetVerticesDirty();
}

void TMP_Text::enableWordWrapping(bool value) {
    if (m_enableWordWrapping == value) return;
    m_enableWordWrapping = value;
    Changed();
}

void TMP_Text::richText(bool value) {
    if (m_isRichText == value) return;
    m_isRichText = value;
    Changed();
}

void TMP_Text::alpha(float value) {
    Color c = color();
    c.a = value;
    color(c);
}

// ---------------------------------------------------------------------------
// Layout

TextMetrics TMP_Text::Metrics(bool wrap, float wrapWidth) const {
    TextMetrics m;
    m.fontSize = m_fontSize;
    if (const TMP_FontAsset* f = m_fontAsset.get()) {
        m.advance = f->characterAdvance;
        m.lineHeight = f->lineHeight;
    }
    m.wrap = wrap;
    m.wrapWidth = wrapWidth;
    return m;
}

// Const because queries call it; the results live in mutable members. A rectangle without positive
// width turns wrapping off.
void TMP_Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect rect = rt ? rt->rect() : Rect::zero();
    TextMetrics m = Metrics(m_enableWordWrapping && rect.width() > 0.0f, rect.width());
    LayoutKey key{m_text, m.fontSize, m.advance, m.lineHeight, m_textAlignment, m.wrap, m_isRichText, rect};
    // Every input of the layout has to be in the key, or a change to it would leave stale
    // positions. Font metrics are stored by value, so editing the font asset in place is noticed
    // too. laidOut_ covers the first call, when key_ still holds its defaults.
    if (laidOut_ && key == key_) return;
    key_ = key;
    laidOut_ = true;

    TMP_ParsedText parsed = ParseRichText(m_text, m_isRichText);
    std::vector<TextLine> lines = m.Layout(parsed.characters);
    const float adv = m.characterAdvance();
    const float lineAdv = m.lineAdvance();
    const float height = m.Height(lines);
    // The low byte is the horizontal flag and the next byte the vertical one: TopRight is 260,
    // which splits into 4 and 256.
    const int horizontal = static_cast<int>(m_textAlignment) & 0xFF;
    const int vertical = static_cast<int>(m_textAlignment) & 0xFF00;
    // The y axis points up and the block is centred unless a flag says otherwise. For a rectangle
    // from 0 to 100 and a block 40 high, top is 70 in the middle, 100 at the top and 40 at the
    // bottom.
    float top = rect.center().y + height * 0.5f;
    if (vertical == 256) top = rect.yMax();
    else if (vertical == 1024) top = rect.yMin() + height;

    info_ = TMP_TextInfo();
    info_.textComponent = this;
    info_.characterCount = static_cast<int32_t>(parsed.characters.size());
    info_.lineCount = static_cast<int32_t>(lines.size());
    info_.characterInfo.resize(parsed.characters.size());
    // Marks characters that already have a box, so the line-break step below cannot overwrite one.
    // A character that no line covers keeps its default entry and is not visible.
    std::vector<bool> placed(parsed.characters.size(), false);

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const TextLine& line = lines[l];
        float x0 = rect.xMin();
        // Each line is shifted by its own width, so lines of different length are centred one by
        // one.
        if (horizontal == 2 || horizontal == 32) x0 = rect.center().x - line.width * 0.5f;
        else if (horizontal == 4) x0 = rect.xMax() - line.width;
        float lineTop = top - static_cast<float>(l) * lineAdv;
        info_.lineInfo.push_back({line.first, line.count, line.width});
        auto place = [&](int32_t index, float left, float right) {
            auto& ci = info_.characterInfo[static_cast<std::size_t>(index)];
            ci.character = parsed.characters[static_cast<std::size_t>(index)];
            ci.index = index;
            ci.lineNumber = static_cast<int32_t>(l);
            ci.isVisible = TakesInk(ci.character);
            ci.bottomLeft = {left, lineTop - lineAdv, 0.0f};
            ci.topRight = {right, lineTop, 0.0f};
            placed[static_cast<std::size_t>(index)] = true;
        };
        for (int32_t c = 0; c < line.count; ++c) {
            float left = x0 + static_cast<float>(c) * adv;
            place(line.first + c, left, left + adv);
        }
        // The line break that ends this line sits at its end, with no width.
        int32_t end = line.first + line.count;
        // The character after a line is a break only when the text itself has one there. After a
        // wrap it may belong to the next line, which places it.
        if (end < info_.characterCount && !placed[static_cast<std::size_t>(end)] &&
            parsed.characters[static_cast<std::size_t>(end)] == U'\n') {
            float x = x0 + static_cast<float>(line.count) * adv;
            place(end, x, x);
        }
    }

    bool any = false;
    for (const auto& ci : info_.characterInfo) {
        if (!ci.isVisible) continue;
        if (!any) {
            // Seeds the box with a corner of the first visible character. This discards the box of
            // the previous layout and keeps an unrelated point from stretching the new one.
            textBounds_ = Bounds(ci.bottomLeft, Vector3::zero());
            any = true;
        }
        textBounds_.Encapsulate(ci.bottomLeft);
        textBounds_.Encapsulate(ci.topRight);
    }
    if (!any) textBounds_ = Bounds(Vector3(rect.center()), Vector3::zero());

    for (const auto& link : parsed.links) {
        TMP_LinkInfo li;
        li.textComponent = this;
        li.linkTextfirstCharacterIndex = link.first;
        li.linkTextLength = link.length;
        li.linkId = link.id;
        // Cut from the parsed characters, so the link text contains no markup.
        li.linkText = ToText(parsed.characters.substr(static_cast<std::size_t>(link.first), static_cast<std::size_t>(link.length)));
        info_.linkInfo.push_back(std::move(li));
    }
    info_.linkCount = static_cast<int32_t>(info_.linkInfo.size());
}

// The reference points at the cache, whose contents are replaced by the next layout that finds a
// changed key.
const TMP_TextInfo& TMP_Text::textInfo() const {
    Layout();
    return info_;
}

String TMP_Text::GetParsedText() const { return ToText(ParseRichText(m_text, m_isRichText).characters); }

void TMP_Text::ForceMeshUpdate() {
    // Returns at once if the key is unchanged; the geometry is updated either way.
    Layout();
    UpdateGeometry();
}

Bounds TMP_Text::textBounds() const {
    Layout();
    return textBounds_;
}

Bounds TMP_Text::bounds() const { return textBounds(); }

float TMP_Text::preferredWidth() const {
    // Measured without wrapping, so the cached lines, which may be wrapped, cannot be used.
    TextMetrics m = Metrics(false, 0.0f);
    return m.Width(m.Layout(ParseRichText(m_text, m_isRichText).characters));
}

float TMP_Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // The height depends on the current width, so the width has to be settled before this is
    // asked.
    float width = rt ? rt->rect().width() : 0.0f;
    TextMetrics m = Metrics(m_enableWordWrapping && width > 0.0f, width);
    return m.Height(m.Layout(ParseRichText(m_text, m_isRichText).characters));
}

Vector2 TMP_Text::GetPreferredValues() const { return {preferredWidth(), preferredHeight()}; }

Vector2 TMP_Text::GetPreferredValues(float width, float height) const { return GetPreferredValues(m_text, width, height); }

// Width and height come from two different layouts: the width from unwrapped lines, the height
// from lines wrapped at the current rectangle. Text 200 wide in a rectangle 100 wide reports 200
// along with the height of its wrapped lines.
Vector2 TMP_Text::GetPreferredValues(const String& text) const {
    std::u32string chars = ParseRichText(text, m_isRichText).characters;
    TextMetrics unwrapped = Metrics(false, 0.0f);
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width() : 0.0f;
    TextMetrics wrapped = Metrics(m_enableWordWrapping && width > 0.0f, width);
    return {unwrapped.Width(unwrapped.Layout(chars)), wrapped.Height(wrapped.Layout(chars))};
}

// Here both values come from the same layout, so the width is that of the widest line after
// wrapping. The height argument has no effect, and a width of zero or less means no wrapping.
Vector2 TMP_Text::GetPreferredValues(const String& text, float width, float /*height*/) const {
    std::u32string chars = ParseRichText(text, m_isRichText).characters;
    TextMetrics m = Metrics(m_enableWordWrapping && width > 0.0f, width);
    auto lines = m.Layout(chars);
    return {m.Width(lines), m.Height(lines)};
}

void TMP_Text::OnPopulateMesh(VertexHelper& vh) {
    const TMP_TextInfo& info = textInfo();
    vh.Clear();
    Color c = color();
    for (const auto& ci : info.characterInfo) {
        // The index counts every parsed character, spaces and breaks included: with a limit of 2,
        // "a b" draws only the a.
        if (!ci.isVisible || ci.index >= m_maxVisibleCharacters) continue;
        // Skipped characters add no vertices, so the base index cannot be derived from the
        // character index.
        int32_t start = vh.currentVertCount();
        vh.AddVert({ci.bottomLeft.x, ci.bottomLeft.y, 0.0f}, c, {0.0f, 0.0f});
        vh.AddVert({ci.bottomLeft.x, ci.topRight.y, 0.0f}, c, {0.0f, 1.0f});
        vh.AddVert({ci.topRight.x, ci.topRight.y, 0.0f}, c, {1.0f, 1.0f});
        vh.AddVert({ci.topRight.x, ci.bottomLeft.y, 0.0f}, c, {1.0f, 0.0f});
        // The corners run bottom left, top left, top right, bottom right. Both triangles share the
        // diagonal and keep the same winding.
        vh.AddTriangle(start, start + 1, start + 2);
        vh.AddTriangle(start + 2, start + 3, start);
    }
}

} // namespace Engine
