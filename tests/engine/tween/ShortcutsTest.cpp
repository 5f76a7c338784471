#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Stand-ins for the interface types, with the members the shortcuts use.
class Panel : public MonoBehaviour {
public:
    float alpha() const { return alpha_; }
    void alpha(float value) { alpha_ = value; }
    Vector2 anchoredPosition() const { return position_; }
    void anchoredPosition(Vector2 value) { position_ = value; }
    float fillAmount() const { return fill_; }
    void fillAmount(float value) { fill_ = value; }

private:
    // Starts opaque, which is the value the fade test blends down from.
    float alpha_ = 1.0f;
    Vector2 position_;
    float fill_ = 0.0f;
};

// Has a colour but no alpha of its own, so a fade on it has to go through the colour's alpha
// channel, while Panel offers alpha directly.
class Tint : public MonoBehaviour {
public:
    Color color() const { return color_; }
    void color(Color value) { color_ = value; }

private:
    Color color_ = Color::white();
};

// Counts one resumption, whether the tween completed or was killed. Both pointers are taken by
// value so that the coroutine frame owns them after the caller's statement has ended.
Task<> AwaitThenNote(std::shared_ptr<Tween> tween, std::shared_ptr<int> resumed) {
    Task<> done = tween->AsyncWaitForCompletion();
    co_await done;
    ++*resumed;
}

class ShortcutsTest : public Testing::EngineTest {};

TEST_F(ShortcutsTest, TransformShortcutsMoveScaleAndRotate) {
    auto parent = GameObject::New("parent");
    // The parent sits away from the origin so that world and local positions differ and a mix-up
    // of DOMove and DOLocalMove would show.
    parent->transform()->position(Vector3(100.0f, 0.0f, 0.0f));
    auto go = GameObject::New("mover");
    Transform* t = go->transform();
    t->SetParent(parent->transform(), false);

    // The child starts at the parent's place, world x 100. After 30 of 60 frames it is half way:
    // 100 + 10 * 0.5 = 105 and 20 * 0.5 = 10.
    DOMove(t, Vector3(110.0f, 20.0f, 0.0f), 1.0f)->SetEase(Ease::Linear);
    Step(30);
    EXPECT_FLOAT_EQ(t->position().x, 105.0f);
    EXPECT_FLOAT_EQ(t->position().y, 10.0f);
    Step(30);

    // World (110, 20) is local (10, 20) under this parent, so half of the way back to zero is (5,
    // 10). Three tweens run on one transform at the same time without disturbing each other.
    DOLocalMove(t, Vector3(0.0f, 0.0f, 0.0f), 0.5f)->SetEase(Ease::Linear);
    DOScale(t, 3.0f, 0.5f)->SetEase(Ease::Linear);
    DORotate(t, Vector3(0.0f, 0.0f, 90.0f), 0.5f)->SetEase(Ease::Linear);
    Step(15);
    EXPECT_FLOAT_EQ(t->localPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 10.0f);
    // The single number 3 drives every axis: from 1 to 3, half way is 2, checked on x and z.
    EXPECT_FLOAT_EQ(t->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(t->localScale().z, 2.0f);
    EXPECT_NEAR(t->eulerAngles().z, 45.0f, 1e-3f);
    Step(15);
    // Local zero is the parent's own position, hence 100 in world space.
    EXPECT_FLOAT_EQ(t->position().x, 100.0f);
    EXPECT_NEAR(t->eulerAngles().z, 90.0f, 1e-3f);

    // Starts from the 90 degrees the last rotation left behind, so 15 of 30 frames give 45.
    DOLocalRotate(t, Vector3(0.0f, 0.0f, 0.0f), 0.5f)->SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(t->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(ShortcutsTest, ATweenWhoseTargetIsDestroyedIsKilledUntouched) {
    auto go = GameObject::New("doomed");
    auto resumed = std::make_shared<int>(0);
    int completions = 0;
    auto tween = DOMove(go->transform(), Vector3(10.0f, 0.0f, 0.0f), 1.0f)->OnComplete([&] { ++completions; });
    FireAndForget(AwaitThenNote(tween, resumed));
    // One frame lets the tween start, so the destruction hits a running tween and not a waiting
    // one.
    Step(1);
    Object::Destroy(go);
    Step(1);  // destroyed at the end of this frame, after the tween's step
    EXPECT_TRUE(tween->IsActive());
    // This step finds the target gone and kills the tween: no completion is reported, yet the
    // awaiting task still resumes.
    Step(1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(*resumed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    auto gone = GameObject::New("gone");
    auto survivor = DOScale(gone->transform(), 2.0f, 1.0f);
    // Takes effect at once, so no frame runs between the destruction and the kill below.
    Object::DestroyImmediate(gone);
    survivor->Kill(true);  // completing would write to the destroyed object: it is only killed
    EXPECT_FALSE(survivor->IsActive());
    EXPECT_FALSE(survivor->IsComplete());
}

TEST_F(ShortcutsTest, ANullOrDestroyedObjectIsAnErrorAtTheCall) {
    // A typed null is passed as a Transform pointer; the next check passes an empty Ref instead.
    Transform* none = nullptr;
    EXPECT_THROW(DOMove(none, Vector3(), 1.0f), NullReferenceException);
    EXPECT_THROW(DOFade(Ref<Panel>(), 0.0f, 1.0f), NullReferenceException);
    auto go = GameObject::New("gone");
    Ref<Panel> panel = go->AddComponent<Panel>();
    Object::DestroyImmediate(go);
    // A reference to a destroyed object is told apart from an empty one by the type of the
    // exception.
    EXPECT_THROW(DOFade(panel, 0.0f, 1.0f), MissingReferenceException);
    // The failed calls must not leave a tween registered behind them.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(ShortcutsTest, KillByTargetKillsOnlyThatObjectsTweens) {
    auto a = GameObject::New("a");
    auto b = GameObject::New("b");
    DOMove(a->transform(), Vector3(10.0f, 0.0f, 0.0f), 1.0f);
    DOScale(a->transform(), 4.0f, 1.0f);
    auto other = DOMove(b->transform(), Vector3(10.0f, 0.0f, 0.0f), 1.0f);
    Step(5);
    EXPECT_EQ(Tweens::ActiveCount(a->transform()), 2);
    // Returns how many tweens it killed. With true, both first jump to their ends, which is why x
    // is exactly 10 and the scale exactly 4 after only 5 of 60 frames.
    EXPECT_EQ(DOKill(a->transform(), true), 2);
    EXPECT_EQ(a->transform()->position().x, 10.0f);
    EXPECT_EQ(a->transform()->localScale().y, 4.0f);
    EXPECT_EQ(Tweens::ActiveCount(a->transform()), 0);
    EXPECT_TRUE(other->IsActive());
    EXPECT_EQ(DOKill(Ref<Transform>(b->transform())), 1);
    EXPECT_LT(b->transform()->position().x, 10.0f) << "killed without completing";
    // An empty reference matches nothing and gives 0, where the shortcuts that create tweens
    // throw.
    EXPECT_EQ(DOKill(Ref<Transform>()), 0);
}

TEST_F(ShortcutsTest, AnchoredPositionShortcutsMoveOneAxisAndLeaveTheOther) {
    auto go = GameObject::New("button");
    Ref<Panel> panel = go->AddComponent<Panel>();
    // Slid in from 400 units to the left with the out-quad ease.
    panel->anchoredPosition(Vector2(-300.0f, 40.0f));
    DOAnchorPosX(panel, 100.0f, 0.5f)->SetEase(static_cast<Ease>(6));
    // 15 of 30 frames is t 0.5, and out-quad gives 1 - 0.5^2 = 0.75.
    Step(15);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 0.0f);  // -300 + 400 * 0.75
    // Changes y while x is being tweened. The setter has to combine its x with the y of the
    // moment; a y remembered from the start would bring back 40.
    panel->anchoredPosition(Vector2(panel->anchoredPosition().x, 55.0f));
    Step(15);
    EXPECT_EQ(panel->anchoredPosition().x, 100.0f);
    EXPECT_EQ(panel->anchoredPosition().y, 55.0f);

    // Goes through a raw pointer rather than a Ref. From 55 to 75, half way is 65.
    DOAnchorPosY(panel.get(), 75.0f, 0.5f)->SetEase(Ease::Linear);
    Step(15);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 65.0f);
    EXPECT_EQ(panel->anchoredPosition().x, 100.0f);
    Step(15);

    // Starts from (100, 75), so half way to zero is (50, 37.5).
    DOAnchorPos(panel, Vector2(0.0f, 0.0f), 0.5f)->SetEase(Ease::Linear);
    Step(15);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 37.5f);
}

TEST_F(ShortcutsTest, FadeColourAndFillShortcuts) {
    auto go = GameObject::New("view");
    Ref<Panel> group = go->AddComponent<Panel>();
    Ref<Tint> sprite = go->AddComponent<Tint>();
    sprite->color(Color(0.2f, 0.4f, 0.6f, 1.0f));

    DOFade(group, 0.0f, 0.5f)->SetEase(Ease::Linear);  // a canvas group's own alpha
    DOFade(sprite, 0.5f, 0.5f)->SetEase(Ease::Linear);  // the colour's alpha channel
    DOFillAmount(group, 1.0f, 0.5f)->SetEase(Ease::Linear);
    Step(15);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.75f);
    EXPECT_FLOAT_EQ(sprite->color().g, 0.4f);
    EXPECT_FLOAT_EQ(group->fillAmount(), 0.5f);
    Step(15);

    // From white to its own colour.
    Color own = sprite->color();
    // From() writes white at once and turns the tween round, so it ends on the colour read here.
    // Red goes from 1 to 0.2 and is 0.6 half way.
    DOColor(sprite, Color::white(), 0.5f)->SetEase(Ease::Linear)->From();
    EXPECT_EQ(sprite->color(), Color::white());
    Step(15);
    EXPECT_FLOAT_EQ(sprite->color().r, 0.6f);
    Step(15);
    EXPECT_EQ(sprite->color(), own);
}

TEST_F(ShortcutsTest, KillWithCompleteThenANewFadeAsAnIndicatorShowsAndHides) {
    auto go = GameObject::New("indicator");
    Ref<Tint> sprite = go->AddComponent<Tint>();
    sprite->color(Color(1.0f, 1.0f, 1.0f, 0.0f));
    DOFade(sprite, 1.0f, 0.2f);  // Show
    // The fade lasts 12 frames, so after 3 it is still running when it is killed.
    Step(3);
    DOKill(sprite, true);        // Hide: the running fade completes...
    EXPECT_EQ(sprite->color().a, 1.0f);
    DOFade(sprite, 0.0f, 0.5f)->SetEase(Ease::Linear);  // ...then fades out from there
    Step(15);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.5f);
    // Only the new fade counts; the completed one has left the list.
    EXPECT_EQ(Tweens::ActiveCount(sprite.get()), 1);
}

} // namespace
