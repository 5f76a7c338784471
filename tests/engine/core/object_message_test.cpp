// SendMessage and animation events through the per-type receiver table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/AnimationEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace Testing::Messages {

using namespace Engine;
using ::testing::ElementsAre;

// Each receiver appends one line to got, so a test can check which receivers ran, with what
// argument and in what order. Boom is the exception: it throws and leaves no entry.
class Listener : public MonoBehaviour {
    ENGINE_TYPE(Listener, MonoBehaviour)
public:
    std::vector<std::string> got;
    void Ping() { got.push_back("Ping"); }
    void Count(int32_t n) { got.push_back("Count " + std::to_string(n)); }
    // The factor is written as tenths cut to an integer, which keeps float formatting out of the
    // expected strings: 1.5f gives 15 and 0.5f gives 5.
    void Scale(float f) { got.push_back("Scale " + std::to_string(static_cast<int>(f * 10))); }
    void Say(const String& s) { got.push_back("Say " + s.str()); }
    void Take(GameObject* go) { got.push_back(std::string("Take ") + (go ? go->name().str() : "null")); }
    void Whole(const AnimationEvent& e) { got.push_back("Whole " + e.functionName.str()); }
    void Boom() { throw InvalidOperationException("boom"); }
};

// Overrides Ping; inherits the rest.
class LoudListener : public Listener {
    ENGINE_TYPE(LoudListener, Listener)
public:
    // LoudPing has its own C++ name and hides nothing in Listener; only its registration as "Ping"
    // makes it answer that message.
    void LoudPing() { got.push_back("PING"); }
};

ENGINE_DEFINE_TYPE(Listener, "Testing") {
    type.Receiver("Ping", &Listener::Ping);
    type.Receiver("Count", &Listener::Count);
    type.Receiver("Scale", &Listener::Scale);
    type.Receiver("Say", &Listener::Say);
    type.Receiver("Take", &Listener::Take);
    type.Receiver("Whole", &Listener::Whole);
    type.Receiver("Boom", &Listener::Boom);
}
// Only Ping is registered here. Count, Scale and the others are found through the Listener base,
// and the derived entry replaces the base one, so a LoudListener records "PING" alone and not
// "Ping" as well.
ENGINE_DEFINE_TYPE(LoudListener, "Testing") { type.Receiver("Ping", &LoudListener::LoudPing); }

class MessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::New("G");
        // The order of these two calls matters: the exception test expects the log entry of first
        // before that of second.
        first = go->AddComponent<Listener>();
        second = go->AddComponent<LoudListener>();
    }
    Ref<GameObject> go;
    Ref<Listener> first;
    Ref<LoudListener> second;
};

// second is disabled yet must record the same five messages as first, differing only in its own
// Ping. The empty log shows that each argument matched its receiver's parameter.
TEST_F(MessageTest, EveryComponentWithAReceiverGetsTheMessageDisabledOnesToo) {
    LogCapture log;
    second->enabled(false);
    go->SendMessage("Ping");
    go->SendMessage("Count", 5);
    go->SendMessage("Scale", 1.5f);
    go->SendMessage("Say", "hi");
    go->SendMessage("Take", go.get());
    EXPECT_THAT(first->got, ElementsAre("Ping", "Count 5", "Scale 15", "Say hi", "Take G"));
    EXPECT_THAT(second->got, ElementsAre("PING", "Count 5", "Scale 15", "Say hi", "Take G"));
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageTest, NoReceiverLogsAnErrorUnlessNotRequired) {
    LogCapture log;
    go->SendMessage("Missing");
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.entries()[0].condition, "SendMessage Missing has no receiver!");
    // With this option the miss is silent, so the log still holds just the one entry from the call
    // before.
    go->SendMessage("Missing", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log.size(), 1);
}

// Inactivity is not treated as a missing receiver: the call reaches nobody and logs no error
// either, although Ping is registered.
TEST_F(MessageTest, AnInactiveObjectReceivesNothing) {
    LogCapture log;
    go->SetActive(false);
    go->SendMessage("Ping");
    EXPECT_TRUE(first->got.empty());
    EXPECT_TRUE(log.empty());
}

// Both components reach the same Boom, one directly and one by inheritance. Two logged exceptions
// prove that the first throw did not end the delivery, and each entry's context names the
// component that threw.
TEST_F(MessageTest, AThrowingReceiverIsLoggedAndTheNextStillReceives) {
    LogCapture log;
    go->SendMessage("Boom");
    EXPECT_EQ(log.Count(LogType::Exception), 2);
    EXPECT_EQ(log.entries()[0].context, first.get());
    EXPECT_EQ(log.entries()[1].context, second.get());
}

TEST_F(MessageTest, AMismatchedArgumentIsAnError) {
    LogCapture log;
    go->SendMessage("Count");       // needs an int
    go->SendMessage("Count", 2.0f);  // a float is not an int
    go->SendMessage("Ping", 3);     // a receiver without parameter takes any call
    // Two mismatched calls times two components make four errors. The Ping call adds none, since
    // its extra argument is dropped.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_THAT(first->got, ElementsAre("Ping"));
}

TEST_F(MessageTest, AnAnimationEventPassesTheParameterTheReceiverTakes) {
    AnimationEvent e;
    e.functionName = "Count";
    e.intParameter = 9;
    e.stringParameter = "text";
    e.floatParameter = 0.5f;
    e.objectReferenceParameter = go;
    // The name given to SendMessage picks the receiver, not e.functionName, which stays "Count"
    // throughout. The receiver's parameter type then picks the field: int32_t gets 9, String gets
    // "text", float gets 0.5, GameObject* gets the object reference, and AnimationEvent gets the
    // whole event.
    for (const char* name : {"Count", "Say", "Scale", "Take", "Whole", "Ping"}) go->SendMessage(name, e);
    EXPECT_THAT(first->got, ElementsAre("Count 9", "Say text", "Scale 5", "Take G", "Whole Count", "Ping"));
}

} // namespace Testing::Messages
