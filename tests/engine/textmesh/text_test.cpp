// The text component: markup, the fixed-advance layout, preferred sizes and
// finding the link under a point.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/text/Utf16.h"
#include "engine/textmesh/TMP_FontAsset.h"
#include "engine/textmesh/TMP_RichText.h"
#include "engine/textmesh/TMP_TextUtilities.h"
#include "engine/textmesh/TextMeshPro.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using WorldTextTest = Testing::EngineTest;

// Gives null if the component's transform is not a RectTransform; the callers here create their
// objects with one.
RectTransform* RT(const Component& c) { return dynamic_cast<RectTransform*>(c.transform()); }

TEST(RichTextTest, TagsTakeNoSpaceAndUnknownOnesStayText) {
    struct Case {
        const char* input;
        const char* parsed;
    };
    // A tag is removed only if it is known and closed, and its name matches in either case. br
    // becomes a line break, and a sprite takes one character, U+FFFC, written here as its three
    // UTF-8 bytes. Inside noparse, tags stay as text.
    const Case cases[] = {
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<color=#FF0000>red</color><#00ff00>green", "redgreen"},
        {"<SIZE=120%>big</size>", "big"},
        {"one<br>two", "one\ntwo"},
        {"a <sprite=3> b", "a \xEF\xBF\xBC b"},
        {"<noparse><b>raw</b></noparse>", "<b>raw</b>"},
        {"x < y and <tag>", "x < y and <tag>"},
        {"unclosed <b", "unclosed <b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TMP_ParsedText p = ParseRichText(c.input, true);
        std::string out;
        // The parser yields code points, which are joined into UTF-8 so that they can be compared
        // with a plain literal.
        for (char32_t ch : p.characters) AppendUtf8(out, ch);
        EXPECT_EQ(out, c.parsed);
    }
    // All eight characters count: three for the opening tag, one for x and four for the closing
    // tag.
    EXPECT_EQ(ParseRichText("<b>x</b>", false).characters.size(), 8u);  // markup off: all text
}

TEST(RichTextTest, LinksRecordTheirIdAndCharacters) {
    // Positions count parsed characters, so tags add nothing: "Deals " puts the first link at 6,
    // and the bold tags inside it leave its length at 4. The id may be in double quotes, in single
    // quotes or bare.
    TMP_ParsedText p = ParseRichText(R"(Deals <link="burn"><b>Burn</b></link> and <link=stun>Stun<link='x'>X</link>)", true);
    ASSERT_EQ(p.links.size(), 3u);
    EXPECT_EQ(p.links[0].id, "burn");
    EXPECT_EQ(p.links[0].first, 6);
    EXPECT_EQ(p.links[0].length, 4);
    EXPECT_EQ(p.links[1].id, "stun");
    EXPECT_EQ(p.links[1].length, 4);  // closed by the next link
    EXPECT_EQ(p.links[2].id, "x");
    EXPECT_EQ(p.links[2].length, 1);
}

class UGUIText : public WorldTextTest {
protected:
    // The base set-up has to run first, as it prepares the engine in which the objects are
    // created. With anchors and pivot all at the lower left corner, the anchored position is that
    // corner's offset on the canvas, and local coordinates run from 0 to 200 and from 0 to 100.
    void SetUp() override {
        WorldTextTest::SetUp();
        Screen::Reset();
        canvas = GameObject::New<RectTransform, Canvas>("Canvas");
        auto go = GameObject::New<RectTransform, TextMeshProUGUI>("Label");
        text = go->GetComponent<TextMeshProUGUI>();
        RectTransform* rt = RT(*text);
        rt->SetParent(canvas->transform(), false);
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 0});
        rt->pivot({0, 0});
        rt->sizeDelta({200, 100});
        rt->anchoredPosition({100, 100});  // screen (100, 100) to (300, 200)
        text->fontSize(20);                // 10 per character, 24 per line
    }
    Ref<GameObject> canvas;
    Ref<TextMeshProUGUI> text;
};

TEST_F(UGUIText, CharactersAreLaidOutFromTheAlignedCornerAndWrapAtTheWidth) {
    text->text("ab cd");
    // There is no Step between setting the text and reading it: the layout is brought up to date
    // when it is asked for.
    const TMP_TextInfo& info = text->textInfo();
    ASSERT_EQ(info.characterCount, 5);
    EXPECT_FLOAT_EQ(info.characterInfo[0].bottomLeft.x, 0);
    EXPECT_FLOAT_EQ(info.characterInfo[0].topRight.y, 100);  // top-left alignment
    EXPECT_FLOAT_EQ(info.characterInfo[3].bottomLeft.x, 30);
    // The space is not visible but still takes its advance, which is why the next character starts
    // at 30.
    EXPECT_FALSE(info.characterInfo[2].isVisible);
    EXPECT_FLOAT_EQ(text->textBounds().size().x, 50);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 50);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24);

    text->alignment(TextAlignmentOptions::Center);
    // The centre of the text falls on the centre of the 200 by 100 rectangle.
    EXPECT_FLOAT_EQ(text->textBounds().center().x, 100);
    EXPECT_FLOAT_EQ(text->textBounds().center().y, 50);

    // 25 characters: 250 wide unwrapped; wrapped at 200 they break at the space.
    text->text("aaaaaaaaaaaa bbbbbbbbbbbb");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 250);
    EXPECT_EQ(text->textInfo().lineCount, 2);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 48);
    // The width passed in replaces that of the rectangle: 250 fits into 1000, so there is one line
    // of 24. The height of 0 does not limit the result.
    EXPECT_EQ(text->GetPreferredValues("aaaaaaaaaaaa bbbbbbbbbbbb", 1000, 0).y, 24);
    text->enableWordWrapping(false);
    EXPECT_EQ(text->textInfo().lineCount, 1);

    // A font sets the advance and line height.
    auto font = std::make_shared<TMP_FontAsset>();
    font->characterAdvance = 0.6f;
    font->lineHeight = 1.5f;
    text->font(Ref<TMP_FontAsset>(font));
    text->text("abc");
    // Both font values are multiples of the font size: 3 characters * 0.6 * 20 = 36, and 1.5 * 20
    // = 30.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 36);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 30);
    EXPECT_EQ(text->GetParsedText(), "abc");
    text->text(String());
    // Null text is kept as null, not turned into empty text, and lays out as no characters.
    EXPECT_TRUE(text->text().IsNull());
    EXPECT_EQ(text->textInfo().characterCount, 0);
}

TEST_F(UGUIText, TheLinkUnderAScreenPointIsFound) {
    // "Take <burn> damage" on one line: "burn" covers characters 5..8, x 50..90 locally.
    text->text(R"(Take <link="burn">burn</link> damage<br>and <link="stun">stun</link>)");
    const TMP_TextInfo& info = text->textInfo();
    ASSERT_EQ(info.linkCount, 2);
    EXPECT_EQ(info.linkInfo[0].GetLinkID(), "burn");
    EXPECT_EQ(info.linkInfo[1].GetLinkText(), "stun");
    struct Probe {
        float x, y;
        int32_t link;
    };
    // The text's rectangle starts at screen (100, 100); line 1 spans y 176..200, line 2 152..176.
    const Probe probes[] = {
        {155, 190, 0}, {189, 190, 0}, {145, 190, -1}, {195, 190, -1},  // around "burn"
        {145, 160, 1}, {175, 160, 1}, {135, 160, -1},                   // "stun" on the second line
        {155, 140, -1},                                                 // below the text
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(TMP_TextUtilities::FindIntersectingLink(text.get(), Vector3(p.x, p.y, 0), nullptr), p.link);
    }
    // Screen x 105 is local 5, inside the first character's 0 to 10.
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingCharacter(text.get(), Vector3(105, 190, 0), nullptr, true), 0);
}

TEST_F(WorldTextTest, AWorldTextKeepsItsRendererSettingsAndReportsWorldBounds) {
    auto go = GameObject::New<RectTransform, TextMeshPro>("Stamp");
    auto text = go->GetComponent<TextMeshPro>();
    text->alignment(TextAlignmentOptions::Center);
    text->enableWordWrapping(false);
    text->isOrthographic(true);
    text->sortingOrder(1000);
    text->sortingLayerID(7);
    text->fontSize(10);
    text->text("12");  // 10 wide, 12 high, centred on the pivot
    go->transform()->position({5, 5, 0});
    go->transform()->localScale({2, 2, 1});
    Bounds b = text->rendererBounds();
    EXPECT_FLOAT_EQ(b.size().x, 20);
    EXPECT_FLOAT_EQ(b.size().y, 24);
    EXPECT_FLOAT_EQ(b.center().x, 5);
    // Pins the integer behind Center, so that renumbering the enumeration is noticed.
    EXPECT_EQ(static_cast<int>(text->alignment()), 514);
    EXPECT_EQ(text->sortingOrder(), 1000);
    EXPECT_TRUE(text->isOrthographic());
}

} // namespace
