// The visible-character limit of the text component: characters from the
// limit on keep their layout but are not drawn.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

class MaxVisibleTest : public Testing::EngineTest {
protected:
    // The text goes under a canvas before it gets its content. Nothing is drawn yet on return: a
    // test has to call Step before it reads the mesh through Drawn.
    Ref<TextMeshProUGUI> MakeText(const char* text) {
        auto canvas = GameObject::New("Canvas", {&TypeOf<RectTransform>(), &TypeOf<Canvas>()});
        auto go = GameObject::New("Text", {&TypeOf<RectTransform>(), &TypeOf<TextMeshProUGUI>()});
        go->transform()->SetParent(canvas->transform(), false);
        auto made = go->GetComponent<TextMeshProUGUI>();
        made->text(text);
        return made;
    }
    // Characters drawn by the last rebuild (a quad each).
    static int Drawn(const TextMeshProUGUI& text) { return text.mesh().currentVertCount() / 4; }
};

TEST_F(MaxVisibleTest, CharactersFromTheLimitOnAreNotDrawnButStayLaidOut) {
    auto text = MakeText("ab cd");
    EXPECT_EQ(text->maxVisibleCharacters(), 99999);
    Step();
    // Five characters give four quads, because the space has a place in the layout but no quad.
    EXPECT_EQ(Drawn(*text), 4);
    // The box of the last character is copied before a limit is set and serves as the reference
    // for every case below.
    const Vector3 lastBox = text->textInfo().characterInfo[4].bottomLeft;
    // The limit counts characters, not quads: 3 still draws two, since the third character is the
    // space, and 4 draws three. A negative limit acts like 0.
    struct Case {
        int limit;
        int drawn;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {99999, 4}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        text->maxVisibleCharacters(c.limit);
        Step();
        EXPECT_EQ(Drawn(*text), c.drawn);
        EXPECT_EQ(text->textInfo().characterCount, 5);
        EXPECT_EQ(text->textInfo().characterInfo[4].bottomLeft, lastBox);
    }
}

TEST_F(MaxVisibleTest, TheLimitIsCopiedWithTheComponent) {
    auto text = MakeText("abc");
    // The value 1 differs from the default 99999, so a copy that merely started with defaults
    // would fail.
    text->maxVisibleCharacters(1);
    Ref<GameObject> copy = Object::Instantiate(Ref<GameObject>(text->gameObject()));
    EXPECT_EQ(copy->GetComponent<TextMeshProUGUI>()->maxVisibleCharacters(), 1);
}

} // namespace
