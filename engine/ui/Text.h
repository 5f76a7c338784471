#pragma once
// Text: the plain UI text label. It keeps its string and style; its layout
// sizes come from the fixed-advance font model (TextMetrics: half an em per
// character, 1.2 em per line, times lineSpacing). With supportRichText the
// markup tags <b>, <i>, <size=..>, <color=..> and their closing forms take no
// space.
#include <cstdint>

#include "engine/core/String.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

// Values as the engine numbers them.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public MaskableGraphic, public ILayoutElement {
    ENGINE_TYPE(Text, MaskableGraphic)
public:
    Text() = default;

    virtual const String& text() const noexcept { return m_Text; }
    virtual void text(const String& value);
    int32_t fontSize() const noexcept { return m_FontSize; }
    void fontSize(int32_t value);
    FontStyle fontStyle() const noexcept { return m_FontStyle; }
    void fontStyle(FontStyle value);
    TextAnchor alignment() const noexcept { return m_Alignment; }
    void alignment(TextAnchor value);
    float lineSpacing() const noexcept { return m_LineSpacing; }
    void lineSpacing(float value);
    bool supportRichText() const noexcept { return m_RichText; }
    void supportRichText(bool value);
    HorizontalWrapMode horizontalOverflow() const noexcept { return m_HorizontalOverflow; }
    void horizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const noexcept { return m_VerticalOverflow; }
    void verticalOverflow(VerticalWrapMode value);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    // The unwrapped width of the text.
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    // The height of the text wrapped to the current width (when wrapping).
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int32_t layoutPriority() const override { return 0; }

protected:
    void Changed();

    String m_Text = "";
    int32_t m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    float m_LineSpacing = 1.0f;
    bool m_RichText = true;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;

private:
    std::u32string VisibleCharacters() const;
};

} // namespace Engine
