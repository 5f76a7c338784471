/*
 * Gives a test a clean start, then lets it build the assets and objects a menu needs in a few
 * calls. SetUp and TearDown empty the state that outlives a test, namely the asset database and
 * the static focus data of the toggle groups, and SetUp hands a fresh avatar and dialogue manager
 * to the global game data. The data builders derive their texts from the name they are given, so a
 * test can predict what a label must show. The UI builders rest on one function that places an
 * object under its parent before adding components, which decides when those components wake.
 */
#pragma once
// The home-base menu tests' kit: the global game state with an avatar and a
// dialogue manager that only logs its triggers; data assets made in code; the
// UI pieces (labels, images, buttons, pools with a template in the scene)
// built in code under objects that stay inactive until a menu shows them.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/DataTestSupport.h"
#include "game/data/ExpeditionData.h"
#include "game/data/QuestData.h"
#include "game/data/SparkData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/LogCapture.h"

namespace HomeBaseMenusTesting {

// The dialogue manager logs every trigger as "Dialogue trigger: <name>".
inline std::vector<std::string> Triggers(const Testing::LogCapture& log) {
    // Keeps the order of the log and any repeats. Searching backwards from position 0 accepts the
    // prefix only at the start of a line; it is 18 characters long, so "Dialogue trigger:
    // RoomOneEntered" gives "RoomOneEntered".
    std::vector<std::string> triggers;
    for (const std::string& line : log.Conditions())
        if (line.rfind("Dialogue trigger: ", 0) == 0) triggers.push_back(line.substr(18));
    return triggers;
}

class MenusTest : public DataTests::DataTest {
protected:
    using Group = Kelmo::ToggleButtonGroup;
    using GameObjectRef = Engine::Ref<Engine::GameObject>;

    void SetUp() override {
        // The database is emptied before the base set-up, so anything the base registers stays in
        // place.
        Engine::AssetDatabase::Clear();
        DataTest::SetUp();
        ClearFocus();
        game = DM::GlobalGameData::I();
        // The test keeps its own pointer to the avatar it hands to the global data, so it can
        // change the avatar after a menu has been built.
        avatar = std::make_shared<DM::AvatarData>();
        game->avatarData(avatar);
        game->dialogueManager(std::make_shared<DM::DialogueManager>());
    }
    void TearDown() override {
        // On a failure the warnings, errors and exceptions go to stderr, as they often explain a
        // menu that stayed empty. This comes before the base clean-up so that messages logged by
        // the clean-up do not mix in.
        if (HasFailure())
            for (const Testing::LogEntry& entry : log.entries())
                if (entry.type != Engine::LogType::Log) std::cerr << "  logged: " << entry.condition.str() << '\n';
        DataTest::TearDown();
        // The assets go after the base clean-up, the reverse of what SetUp does.
        Engine::AssetDatabase::Clear();
        ClearFocus();
    }
    // These three are static members of the group class, so a group focused in one test would
    // still count in the next. Clearing them at both ends also shields tests of other fixtures.
    static void ClearFocus() {
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
    }

    // --- data -----------------------------------------------------------

    Engine::Ref<DM::BiomeData> Biome(const char* name, int32_t listOrder) {
        auto biome = Make<DM::BiomeData>(name);
        biome->displayName = Engine::String(name);
        biome->listOrder = listOrder;
        return biome;
    }
    Engine::Ref<DM::BeastIdentity> Identity(const char* name) {
        auto identity = Make<DM::BeastIdentity>(name);
        identity->displayName = Engine::String(name);
        return identity;
    }
    std::shared_ptr<DM::ExpeditionData> Free(const Engine::Ref<DM::BiomeData>& biome, int32_t pin,
                                             const char* title = "Free hunt") {
        // The quest is left unset, which is what makes the expedition a free one. The default
        // title gives the texts "Free hunt" and "Free hunt description".
        auto e = std::make_shared<DM::ExpeditionData>();
        e->biome(biome);
        e->pinIndex = pin;
        e->displayName(Engine::String(title));
        e->description(Engine::String(std::string(title) + " description"));
        return e;
    }
    Engine::Ref<DM::QuestData> Quest(const char* name, const Engine::Ref<DM::BiomeData>& biome,
                                     int32_t renownRequired = 0, int32_t clueCount = 0, int32_t iconCount = 0) {
        // The name "Hunt" gives "Hunt title", "Hunt description", "Hunt clue" and icons from "Hunt
        // icon 0" on. The clue count and the number of icons are set separately, so a test can ask
        // for fewer icons than clues. The code writes through `clues`, so Make must return a quest
        // that already has them.
        auto quest = Make<DM::QuestData>(name);
        quest->displayName = Engine::String(std::string(name) + " title");
        quest->description = Engine::String(std::string(name) + " description");
        quest->biome = biome;
        quest->renownRequired = renownRequired;
        quest->clues->clueCount = clueCount;
        quest->clues->description = Engine::String(std::string(name) + " clue");
        for (int32_t i = 0; i < iconCount; ++i) {
            auto icon = std::make_shared<Engine::Sprite>();
            icon->name(Engine::String(std::string(name) + " icon " + std::to_string(i)));
            // The fixture owns the sprite until the test object is destroyed, so the quest's
            // reference stays valid throughout the test.
            sprites_.push_back(icon);
            quest->clues->icons.push_back(Engine::Ref<Engine::Sprite>(icon));
        }
        return quest;
    }
    static std::shared_ptr<DM::ExpeditionData> OfQuest(const Engine::Ref<DM::QuestData>& quest, int32_t cluesFound = 0) {
        // Only the quest and the clue count are set. Title, description, biome and pin are left
        // alone, so a menu that shows them has to take them from the quest.
        auto e = std::make_shared<DM::ExpeditionData>();
        e->quest = quest;
        e->cluesFound = cluesFound;
        return e;
    }
    Engine::Ref<DM::CompanionData> Companion(const char* name, DM::HomeBaseRoom room = DM::HomeBaseRoom::Hearth) {
        auto companion = Make<DM::CompanionData>(name);
        companion->displayName = Engine::String(name);
        companion->trackingAbilityDescription = Engine::String(std::string(name) + " ability");
        companion->room = room;
        return companion;
    }

    // --- UI pieces --------------------------------------------------------

    // The components are added once the object is under `parent`, so under an
    // inactive parent they wake with it, as a scene document's would.
    template <class... C>
    static GameObjectRef Rect(const char* name, const GameObjectRef& parent = {}) {
        auto go = Engine::GameObject::New<Engine::RectTransform>(name);
        // False keeps the local position, size and scale instead of the place in the world.
        // Without a parent the object stays at the root of the scene and its components wake as
        // they are added.
        if (parent) go->transform()->SetParent(parent->transform(), false);
        (go->AddComponent<C>(), ...);
        return go;
    }
    static Engine::Ref<Kelmo::LocalizedText> Label(const char* name, const GameObjectRef& parent = {}) {
        // Rect adds the components from left to right, so the text component is already there when
        // the localized one is added.
        auto go = Rect<Engine::TextMeshProUGUI, Kelmo::LocalizedText>(name, parent);
        auto localized = go->GetComponent<Kelmo::LocalizedText>();
        // The link is set by hand, since no scene document does it here. Shown reads through it
        // and needs a label made this way.
        localized->text = go->GetComponent<Engine::TextMeshProUGUI>();
        return localized;
    }
    static Engine::String Shown(const Engine::Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }
    static Engine::Ref<Engine::Image> Picture(const char* name, const GameObjectRef& parent = {}) {
        return Rect<Engine::Image>(name, parent)->GetComponent<Engine::Image>();
    }
    static Engine::Ref<Kelmo::ToggleButton> Button(const char* name, const GameObjectRef& parent = {}) {
        auto go = Rect(name, parent);
        // The image goes on first, so the toggle button finds it on the object from the start.
        go->AddComponent<Engine::Image>();
        return go->AddComponent<Kelmo::ToggleButton>();
    }
    // A pool under `parent` whose template (made by `build` on an inactive
    // object under the pool) is a scene object.
    template <class T, class Build>
    static Engine::Ref<Kelmo::PrefabPool> Pool(const char* name, const GameObjectRef& parent, Build build) {
        auto poolObject = Rect(name, parent);
        // The pool is switched off before its component is added, so it cannot wake while its
        // prefab is still unset. It is switched on again only when the template is in place.
        poolObject->SetActive(false);
        auto pool = poolObject->AddComponent<Kelmo::PrefabPool>();
        auto templ = Rect((std::string(name) + "Template").c_str(), poolObject);
        // The template gets its own inactive flag, so it stays asleep when the pool object above
        // it is activated. `build` then adds its components to a sleeping object and returns the
        // one the pool is to copy.
        templ->SetActive(false);
        Engine::Ref<T> component = build(templ);
        pool->prefab = component;
        poolObject->SetActive(true);
        return pool;
    }

    Engine::Ref<DM::GlobalGameData> game;
    std::shared_ptr<DM::AvatarData> avatar;
    Testing::LogCapture log;

private:
    std::vector<std::shared_ptr<Engine::Sprite>> sprites_;
};

} // namespace HomeBaseMenusTesting
