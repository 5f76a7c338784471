// The authored overlay, actors and conversations: every conversation the
// script database names loads, names only actors that exist and expressions
// their animators have, and the welcome conversation (which uses every line
// type) plays to its end on the authored overlay.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "overlay_fixture.h"
#include "support/ContentDir.h"

namespace OverlayTests {
namespace {

using DM::AssetGroup;
using DM::AssetManager;

std::string ContentRoot() {
    return std::string(DM_CONTENT_DIR);
}

class OverlayContentTest : public OverlayTest {
protected:
    // The catalogue is cleared after the base set-up, so anything registered there cannot stand in
    // for authored content, and the content root is set on the emptied catalogue.
    void SetUp() override {
        OverlayTest::SetUp();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetContentRoot(String(ContentRoot()));
    }

    template <class T>
    Ref<T> Load(const String& address) {
        // Steps frames until the load ends. A failed load is recorded without stopping the test
        // and gives an empty Ref, so callers assert on the result before using it. Loading under
        // the Dialogue group lets one Unload release everything.
        Task<Ref<T>> loading = AssetManager::I()->Load<T>(address, AssetGroup::Dialogue, "content test");
        StepTo([&] { return loading.IsCompleted(); });
        EXPECT_TRUE(loading.IsCompletedSuccessfully()) << address;
        return loading.IsCompletedSuccessfully() ? loading.Result() : Ref<T>();
    }

    // The conversation addresses the script database names.
    static std::vector<std::string> ScriptConversations() {
        // A file that cannot be opened gives an empty text and so an empty list, which the caller
        // refuses.
        std::ifstream file(ContentRoot() + "/dialogue/ScriptMetadataDatabase.json");
        std::stringstream text;
        text << file.rdbuf();
        const std::string json = text.str();
        std::vector<std::string> out;
        // Matched exactly, with one space after the colon; a database formatted otherwise would
        // give no addresses.
        const std::string key = "\"dialogueData\": \"";
        // For the text "dialogueData": "A/B" the key is found at 0 and is 17 long, so the value
        // starts at 17, its closing quote is at 20, and 3 characters are taken. The next search
        // starts at the value, so the loop moves forward.
        for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
            at += key.size();
            out.push_back(json.substr(at, json.find('"', at) - at));
        }
        return out;
    }
};

TEST_F(OverlayContentTest, EveryScriptedConversationLoadsWithActorsAndExpressionsThatExist) {
    const auto addresses = ScriptConversations();
    // Without this an empty list would skip the loops below and check no conversation.
    ASSERT_FALSE(addresses.empty());
    std::set<std::string> actors;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        const auto conversation = Load<DM::DialogueDataObj>(String(address));
        ASSERT_TRUE(conversation);
        ASSERT_TRUE(conversation->data && conversation->data->lines);
        EXPECT_FALSE(conversation->data->lines->empty());
        for (const String& name : DialogueOverlayController::GetAllActorNames(*conversation->data))
            actors.insert(name.str());
    }
    // An exact match: content that brings in another actor, or stops using one of these, must
    // change this set too.
    EXPECT_EQ(actors, (std::set<std::string>{"Elder", "Smith"}));

    for (const std::string& name : actors) {
        SCOPED_TRACE(name);
        const auto data = Load<DM::DialogueActorData>(String(DialogueOverlayController::ActorDataAddressPrefix) + name);
        ASSERT_TRUE(data);
        EXPECT_FALSE(String::IsNullOrEmpty(data->displayName));
        // The prefab's address comes from the actor data, so that has to load first.
        const auto prefab = Load<GameObject>(data->actorPrefab.RuntimeKey());
        ASSERT_TRUE(prefab);
        const auto actor = prefab->GetComponent<DialogueActor>();
        ASSERT_TRUE(actor);
        ASSERT_TRUE(actor->offset);
        ASSERT_TRUE(actor->actor);
        // The animator is looked up on the inner actor object, not on the prefab's root.
        const auto figure = actor->actor->GetComponent<Engine::Animator>();
        ASSERT_TRUE(figure);
        std::set<std::string> parameters;
        for (const auto& p : figure->parameters()) parameters.insert(p.name.str());
        EXPECT_TRUE(parameters.count(DialogueActor::FallbackExpressionTrigger));
        EXPECT_TRUE(parameters.count(DialogueActor::FacingRightBool));
        // Every expression a conversation gives this actor is one of its animator's triggers.
        for (const std::string& address : addresses) {
            const auto conversation = Load<DM::DialogueDataObj>(String(address));
            for (const DM::DialogueLineData& line : *conversation->data->lines) {
                // Skips other actors' lines and those without a usable expression, as a line may
                // leave its expression out.
                if (line.actor.str() != name || !DialogueOverlayController::IsValidString(line.expression)) continue;
                EXPECT_TRUE(parameters.count(line.expression.str())) << line.expression << " in " << address;
            }
        }
    }
}

TEST_F(OverlayContentTest, TheWelcomeUsesEveryLineTypeAndPlaysToItsEndOnTheAuthoredOverlay) {
    // Starts before the first load, so the counts at the end cover loading and set-up as well as
    // play.
    Testing::LogCapture log;
    const auto welcome = Load<DM::DialogueDataObj>("Dialogue/Conversations/MainWelcome");
    ASSERT_TRUE(welcome);
    std::set<DialogueLineType> types;
    for (const auto& line : *welcome->data->lines) types.insert(line.type);
    EXPECT_EQ(types, (std::set<DialogueLineType>{DialogueLineType::SpeakLine, DialogueLineType::ChangeExpression,
                                                 DialogueLineType::JoinConversation,
                                                 DialogueLineType::LeaveConversation}));

    const auto prefab = Load<GameObject>("Dialogue/Overlay");
    ASSERT_TRUE(prefab);
    Ref<GameObject> overlay = Engine::Object::Instantiate(prefab);
    // Points the inherited members at the authored instance, and box at the one its view names, so
    // the frame loop below watches this overlay.
    player = overlay->GetComponent<DialogueOverlayController>();
    view = overlay->GetComponent<DialogueOverlayView>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(view);
    box = view->dialogueBox;
    ASSERT_TRUE(box);
    ASSERT_TRUE(view->leftSide && view->rightSide && view->continueButton && view->skipLocalizedText);

    Task<> playing = player->PlayConversation(String("Dialogue/Conversations/MainWelcome"));
    int speakers = 0;
    // The frame limit keeps a conversation that never ends from hanging the test; the assertion
    // after the loop then fails.
    for (int frame = 0; frame < 6000 && !playing.IsCompleted(); ++frame) {
        if (box->isWaitingToAdvance()) {
            // Counts one per wait, provided the submit and the step after it end that wait. A box
            // still waiting a frame later would be counted twice and push the total past five.
            ++speakers;
            Submit();
        }
        Step();
    }
    ASSERT_TRUE(playing.IsCompleted());
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
    EXPECT_EQ(speakers, 5) << "five lines are spoken";
    EXPECT_EQ(Actor("Elder")->displayName, "The Elder");
    EXPECT_FALSE(view->leftActor()) << "the elder left at the end";
    EXPECT_FALSE(view->rightActor());
    EXPECT_GT(Letters(), 100);
    EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Conditions());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0) << ::testing::PrintToString(log.Conditions());

    // The instance is destroyed and a frame stepped before the group is unloaded. The prefab and
    // welcome Refs are still in scope when the counts are read, so zero has to come from these
    // releases, not from local variables going away.
    Engine::Object::Destroy(Ref<Engine::Object>(overlay));
    Step();
    AssetManager::I()->Unload(AssetGroup::Dialogue);
    EXPECT_EQ(Engine::AssetDatabase::HoldCount("Dialogue/Overlay"), 0);
    EXPECT_EQ(Engine::AssetDatabase::HoldCount("Dialogue/Actors/Elder"), 0);
}

} // namespace
} // namespace OverlayTests
