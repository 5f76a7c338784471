// The home-base characters: shown by the companion's visibility (or, without
// an entry, by its unlock), the talk button only with a talk script, and a
// conversation that leaves nothing behind whether it plays or fails.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/dialogue/DialogueOverlayController.h"
#include "game/homebase/HomebaseCharacter.h"
#include "kelmo/async/AsyncUtils.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using Engine::Task;

// An overlay that plays a conversation over one frame and notes it (the
// conversation player itself runs the failing case).
class OverlayDouble : public DialogueOverlayController {
public:
    // Static because the database's factory builds the overlay from its type alone, so a test has
    // no handle on the instance. It holds the runtime key of each conversation asked for, in
    // order, and thus shows both which script played and how often.
    static inline std::vector<std::string> played;
    // Awake adds one and OnDestroy takes one off, so 1 means an overlay exists and 0 means that
    // each one made has also been destroyed. Being static it would carry over between tests, which
    // is why SetUp resets it.
    static inline int alive = 0;
    Task<> PlayConversation(Engine::AssetReference reference) override {
        played.push_back(reference.RuntimeKey().str());
        // The wait keeps the conversation unfinished for a frame. Without it the talk could end in
        // the step that starts it, and a test could not see isTalking() or click again meanwhile.
        Task<> frame = Kelmo::AsyncUtils::WaitOneFrame();
        co_await frame;
    }

protected:
    void Awake() override { ++alive; }
    void OnDestroy() override { --alive; }
};

// Two addresses, two behaviours: this one yields the double, which accepts whatever conversation
// key it is given, and kPlayerOverlay yields the real controller, which has to load the
// conversation and so can fail on it.
constexpr const char* kOverlay = "Dialogue/TestOverlay";
constexpr const char* kPlayerOverlay = "Dialogue/PlayerOverlay";

class CharacterTest : public HomeBaseTest {
protected:
    // The overlays are registered before the character that refers to one of them is made. The owl
    // starts out locked and without a visibility entry, so a test that wants it shown has to
    // unlock it first.
    void SetUp() override {
        HomeBaseTest::SetUp();
        OverlayDouble::played.clear();
        OverlayDouble::alive = 0;
        AddOverlay(kOverlay, [] { return &Engine::TypeOf<OverlayDouble>(); });
        AddOverlay(kPlayerOverlay, [] { return &Engine::TypeOf<DialogueOverlayController>(); });
        owl = Make<CompanionData>("Owl");
        character = MakeCharacter(owl);
        Step();
    }

    static void AddOverlay(const char* address, const Engine::TypeInfo* (*type)()) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        // The lambda keeps the function pointer and calls it only when the asset is built, so the
        // component type is looked up at load time and not at registration.
        entry.factory = [type] {
            return std::shared_ptr<Engine::Object>(Engine::GameObject::NewAsset("Overlay", {type()}));
        };
        Engine::AssetDatabase::AddAsset(entry);
    }
    Ref<HomebaseCharacter> MakeCharacter(const Ref<CompanionData>& companion) {
        auto go = Engine::GameObject::New("Character");
        // The object stays inactive while its fields are filled. Enabling it is what evaluates the
        // visibility, and that needs the canvas group, the button and the companion in place, so
        // SetActive(true) must stay last.
        go->SetActive(false);
        auto made = go->AddComponent<HomebaseCharacter>();
        made->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        made->talkButton = Child("Talk", go)->AddComponent<Kelmo::ToggleButton>();
        made->dialogueOverlay = Engine::AssetReferenceGameObject(String(kOverlay));
        made->companionData = companion;
        go->SetActive(true);
        return made;
    }
    static std::shared_ptr<DialogueScriptMetadata> Script(const char* conversation) {
        auto script = std::make_shared<DialogueScriptMetadata>();
        script->id = "owl_hello";
        script->dialogueData = AssetReferenceDialogueData(String(conversation));
        return script;
    }
    bool Visible() const {
        // Both signs must agree for a character to count as visible. A false result therefore does
        // not tell which one is off, and the visibility test checks the alpha against exactly 0 or
        // 1 as well.
        return character->canvasGroup->alpha() == 1.0f && character->talkButton->interactable();
    }
    // Lets a conversation under way run its course.
    void WaitForTalk() {
        StepUntil([&] { return !character->isTalking(); }, 50);
        Step();  // the end-of-frame destruction of the overlay
    }
    void TalkAndWait() {
        character->talkButton->onClicked.Invoke();
        WaitForTalk();
    }
    static int DialogueGroupHolds() {
        int holds = 0;
        // Adds up the holds on both overlays, so 0 proves that neither is still held, whichever
        // one the case at hand used.
        for (const char* key : {kOverlay, kPlayerOverlay}) holds += Engine::AssetDatabase::HoldCount(key);
        return holds;
    }

    Ref<CompanionData> owl;
    Ref<HomebaseCharacter> character;
};

TEST_F(CharacterTest, VisibilityFollowsTheEntryThenTheUnlock) {
    struct Case {
        const char* what;
        // Three states: nullopt makes no entry at all and leaves the decision to the unlock, while
        // true or false makes an entry that overrides it.
        std::optional<bool> entry;
        bool unlocked;
        bool visible;
    } cases[] = {
        {"locked, no entry", std::nullopt, false, false},
        {"unlocked, no entry", std::nullopt, true, true},
        {"unlocked but hidden by its entry", false, true, false},
        {"locked but shown by its entry", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The avatar is shared by all the cases, so both lists are emptied first. Otherwise the
        // unlock from the second case would still be there in the fourth, which needs a locked
        // companion.
        avatar->companionVisibility.Clear();
        avatar->unlockedCompanions.Clear();
        if (c.entry) avatar->SetCompanionVisibility(owl, *c.entry);
        if (c.unlocked) avatar->unlockedCompanions.Add(owl);
        character->EvaluateVisibility();
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(character->canvasGroup->alpha(), c.visible ? 1.0f : 0.0f);
        EXPECT_FALSE(character->talkButton->gameObject()->activeSelf()) << "no talk script";
    }
    // Comes last because the test does not put the avatar data back. The preceding case left the
    // owl shown, so the hidden result must come from this evaluation.
    game->avatarData(nullptr);
    character->EvaluateVisibility();
    EXPECT_FALSE(Visible()) << "without avatar data nobody shows";
}

TEST_F(CharacterTest, EnablingEvaluatesAndATalkScriptShowsTheTalkButton) {
    avatar->unlockedCompanions.Add(owl);
    // Made after the unlock and never evaluated by hand, so an alpha of 1 can only come from
    // enabling it inside MakeCharacter.
    auto late = MakeCharacter(owl);
    EXPECT_TRUE(late->canvasGroup->alpha() == 1.0f);
    // This character was enabled in SetUp while the owl was still locked, and the test does not
    // call EvaluateVisibility on it. The button being interactable afterwards shows that the state
    // is brought up to date by then.
    character->SetTalkScript(Script("Dialogue/Conversations/OwlHello"));
    EXPECT_TRUE(character->talkButton->gameObject()->activeSelf());
    EXPECT_TRUE(character->talkButton->interactable());
}

TEST_F(CharacterTest, ATalkPlaysTheScriptOnceAndLeavesNothingBehind) {
    avatar->unlockedCompanions.Add(owl);
    character->SetTalkScript(Script("Dialogue/Conversations/OwlHello"));
    character->talkButton->onClicked.Invoke();
    Step();  // the overlay loads and the conversation starts
    ASSERT_TRUE(character->isTalking());
    EXPECT_EQ(OverlayDouble::alive, 1);
    // The click falls in the frame the double waits out. The list compared below must hold exactly
    // one key, so a second conversation, at once or queued, would fail the test.
    character->talkButton->onClicked.Invoke();  // a second click while it plays
    WaitForTalk();

    EXPECT_EQ(OverlayDouble::played, std::vector<std::string>{"Dialogue/Conversations/OwlHello"});
    EXPECT_EQ(OverlayDouble::alive, 0) << "the overlay is destroyed";
    EXPECT_EQ(DialogueGroupHolds(), 0) << "the dialogue group is unloaded";
    // A finished talk uses up its script, and with the script gone the talk button hides again. A
    // failed talk differs: there the script stays.
    EXPECT_EQ(character->talkScript(), nullptr);
    EXPECT_FALSE(character->talkButton->gameObject()->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(CharacterTest, AFailedTalkIsLoggedAndStillLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* overlay;
        bool injectFailure;
        // The cases break at different stages. In the first the overlay loads and the real
        // controller fails on a conversation that was not registered; in the second the overlay's
        // own load fails, so no conversation is reached.
        const char* logged;
    } cases[] = {
        {"the conversation does not load", kPlayerOverlay, false, "Dialogue/Conversations/Missing"},
        {"the overlay does not load", kOverlay, true, "overlay broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the single exception counted below belongs to this talk
        // and not to the one before.
        log.Clear();
        if (c.injectFailure) Engine::AssetDatabase::InjectFailure(c.overlay, "overlay broken");
        character->dialogueOverlay = Engine::AssetReferenceGameObject(String(c.overlay));
        auto script = Script("Dialogue/Conversations/Missing");
        character->SetTalkScript(script);
        TalkAndWait();
        EXPECT_EQ(log.CountContaining(Engine::LogType::Exception, c.logged), 1);
        EXPECT_EQ(DialogueGroupHolds(), 0);
        // Both spellings of an instance's name are looked up, with and without the space, so a
        // leftover overlay is found under either.
        EXPECT_EQ(Engine::GameObject::Find("Overlay(Clone)"), nullptr);
        EXPECT_EQ(Engine::GameObject::Find("Overlay (Clone)"), nullptr);
        EXPECT_EQ(character->talkScript(), script) << "kept for another try";
        EXPECT_FALSE(character->isTalking());
        // Injected failures sit in the static asset database, so they are cleared here to keep
        // kOverlay loadable for whatever runs next.
        Engine::AssetDatabase::ClearFailures();
    }
}

TEST_F(CharacterTest, WithoutATalkScriptTalkingLoadsNothing) {
    character->talkButton->onClicked.Invoke();
    Step(2);
    // Checks the load count and not just the played list: an overlay loaded and dropped again
    // without playing would leave the list empty too.
    EXPECT_EQ(Engine::AssetDatabase::LoadCount(kOverlay), 0);
    EXPECT_TRUE(OverlayDouble::played.empty());
}

} // namespace
} // namespace HomeBaseTesting
