#pragma once
// TMP_Text: the text component (the base of TextMeshProUGUI on canvases and
// TextMeshPro in the world). It keeps the text and its style, and lays the
// text out with the fixed-advance font model (TextMetrics, with the font
// asset's advance and line height; half an em and 1.2 em without a font):
//   - rich text (richText on) is parsed: tags take no space, links are kept
//     (see TMP_RichText);
//   - with word wrapping the lines wrap at the rectangle's width;
//   - lines are aligned horizontally (left, center, right; justified and
//     flush as left) and vertically (top, middle, bottom; baseline, midline
//     and capline as middle) inside the rectangle;
//   - textBounds encloses the visible characters (the rectangle's centre
//     with zero size when there are none); bounds is the same box.
// preferredWidth is the unwrapped width of the widest line, preferredHeight
// the height at the current width. The layout is redone when something it
// depends on changed.
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/textmesh/TMP_TextInfo.h"
#include "engine/textmesh/TextAlignmentOptions.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class Material;
class TMP_FontAsset;
struct TextMetrics;

class TMP_Text : public MaskableGraphic, public ILayoutElement {
    ENGINE_TYPE(TMP_Text, MaskableGraphic)
public:
    // The text as set (null stays null and shows nothing).
    virtual const String& text() const noexcept { return m_text; }
    virtual void text(const String& value);
    void SetText(const String& value) { text(value); }

    const Ref<TMP_FontAsset>& font() const noexcept { return m_fontAsset; }
    void font(Ref<TMP_FontAsset> value);
    // The material a renderer would draw with (kept as set).
    const Ref<Material>& fontSharedMaterial() const noexcept { return m_sharedMaterial; }
    void fontSharedMaterial(Ref<Material> value);
    const Ref<Material>& fontMaterial() const noexcept { return m_sharedMaterial; }
    void fontMaterial(Ref<Material> value) { fontSharedMaterial(std::move(value)); }
    float fontSize() const noexcept { return m_fontSize; }
    void fontSize(float value);
    FontStyles fontStyle() const noexcept { return m_fontStyle; }
    void fontStyle(FontStyles value);
    TextAlignmentOptions alignment() const noexcept { return m_textAlignment; }
    void alignment(TextAlignmentOptions value);
    bool enableWordWrapping() const noexcept { return m_enableWordWrapping; }
    void enableWordWrapping(bool value);
    bool richText() const noexcept { return m_isRichText; }
    void richText(bool value);
    bool isOrthographic() const noexcept { return m_isOrthographic; }
    void isOrthographic(bool value) { m_isOrthographic = value; }
    float alpha() const { return color().a; }
    void alpha(float value);
    // Characters from this index of the parsed text on are laid out but not
    // drawn (a typewriter reveal); 99999 by default.
    int32_t maxVisibleCharacters() const noexcept { return m_maxVisibleCharacters; }
    void maxVisibleCharacters(int32_t value);

    // The laid-out text.
    const TMP_TextInfo& textInfo() const;
    // The text without markup.
    String GetParsedText() const;
    // Lays the text out now.
    void ForceMeshUpdate();

    Bounds bounds() const;
    Bounds textBounds() const;
    float renderedWidth() const { return textBounds().size().x; }
    float renderedHeight() const { return textBounds().size().y; }

    Vector2 GetPreferredValues() const;
    Vector2 GetPreferredValues(float width, float height) const;
    Vector2 GetPreferredValues(const String& text) const;
    Vector2 GetPreferredValues(const String& text, float width, float height) const;

    // ILayoutElement
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int32_t layoutPriority() const override { return 0; }

protected:
    TMP_Text() = default;

    void OnPopulateMesh(VertexHelper& vh) override;
    // Something the layout depends on changed.
    void Changed();

    String m_text = "";
    Ref<TMP_FontAsset> m_fontAsset;
    Ref<Material> m_sharedMaterial;
    float m_fontSize = 36.0f;
    FontStyles m_fontStyle = FontStyles::Normal;
    TextAlignmentOptions m_textAlignment = TextAlignmentOptions::TopLeft;
    bool m_enableWordWrapping = true;
    bool m_isRichText = true;
    bool m_isOrthographic = false;
    int32_t m_maxVisibleCharacters = 99999;

private:
    TextMetrics Metrics(bool wrap, float wrapWidth) const;
    void Layout() const;

    struct LayoutKey {
        String text;
        float fontSize = 0.0f;
        float advance = 0.0f;
        float lineHeight = 0.0f;
        TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
        bool wrap = false;
        bool richText = false;
        Rect rect;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable bool laidOut_ = false;
    mutable LayoutKey key_;
    mutable TMP_TextInfo info_;
    mutable Bounds textBounds_;
};

} // namespace Engine
