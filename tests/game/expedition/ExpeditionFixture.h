#pragma once
// The region scene as the map objects see it: a scene controller with its
// reaction tree, map view, prompt and prefab table, and small boards built in
// code. Prefabs are inert asset trees owned by the fixture; objects are placed
// through the region as the game places them.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/promise/Promise.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ReactionTree.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionChoiceOptionView.h"
#include "game/expedition/RegionChoiceView.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/RegionViewController.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"

namespace ExpeditionTests {

using Engine::Ref;
using Engine::Vector3Int;

inline Vector3Int C(int32_t x, int32_t y) { return {x, y, -x - y}; }

inline std::vector<Vector3Int> Coords(const DM::Region::CellList& cells) {
    std::vector<Vector3Int> out;
    for (const auto& cell : cells) out.push_back(cell->coords());
    return out;
}
inline std::vector<Vector3Int> Route(const std::shared_ptr<DM::Region::CellList>& path) {
    return path ? Coords(*path) : std::vector<Vector3Int>{};
}

class RegionScene : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Random::InitState(44);
        Kelmo::ToggleButtonGroup::focusedGroup().Clear();
        Kelmo::ToggleButtonGroup::pendingFocusGroups().Clear();
        Kelmo::ToggleButtonGroup::minimumFocusPriority().Clear();

        auto scene = Engine::GameObject::New("RegionScene");
        controller = scene->AddComponent<DM::RegionViewController>();
        controller->view = Engine::GameObject::New("Map")->AddComponent<DM::RegionView>();
        controller->objectPrefabs(std::make_shared<DM::RegionViewController::PrefabTable>());
        BuildPrompt();
    }
    void TearDown() override {
        region.reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<DM::ReactionTree> tree() const { return controller->reactionTree(); }

    // A new board of the size, kept by the scene controller.
    std::shared_ptr<DM::Region> MakeRegion(int32_t size) {
        region = std::make_shared<DM::Region>(size);
        controller->region(region);
        return region;
    }

    // A prefab asset of T with the given kind; registered in the controller's
    // table when `registerType` (the first prefab of a kind wins).
    template <class T>
    Ref<T> MakePrefab(DM::RegionObjectType type, bool blocksPath = false, const char* name = nullptr,
                      bool registerType = true) {
        auto asset = Engine::GameObject::NewAsset(name ? name : Engine::TypeOf<T>().Name().c_str(),
                                                  {&Engine::TypeOf<T>()});
        assets_.push_back(asset);
        Ref<T> prefab = asset->template GetComponent<T>();
        prefab->type = type;
        prefab->blocksPath = blocksPath;
        if (registerType && !controller->objectPrefabs()->ContainsKey(type))
            controller->objectPrefabs()->Add(type, Ref<DM::RegionObject>(prefab));
        return prefab;
    }
    // An asset tree built by the caller and kept by the fixture.
    void Keep(std::shared_ptr<Engine::GameObject> asset) { assets_.push_back(std::move(asset)); }

    template <class T>
    Ref<T> Place(const Ref<T>& prefab, Vector3Int at) {
        return region->SpawnObject(Ref<DM::RegionObject>(prefab), at).template As<T>();
    }
    std::shared_ptr<DM::RegionCell> Cell(int32_t x, int32_t y) const { return region->GetCell(C(x, y)); }

    // Resolves the queued reactions the way the map does, collecting the
    // failures the walk hands to its error handler; steps frames until the
    // walk is over (at most `frames`).
    void Resolve(int frames = 600) {
        auto* failed = &failures;
        tree()->ResolveAsPromise([failed](std::exception_ptr e) {
            failed->push_back(e);
            return Engine::CompletedTask();
        });
        StepUntil([this] { return !tree()->isResolving(); }, frames);
    }

    // The prompt: a controller (inactive until asked) with its view, header,
    // focus group and a pool of option buttons with labels.
    void BuildPrompt() {
        auto promptObject = Engine::GameObject::New("Prompt", {&Engine::TypeOf<Engine::RectTransform>()});
        promptObject->SetActive(false);
        auto viewObject = Child(promptObject, "View");
        prompt = promptObject->AddComponent<DM::RegionChoiceViewController>();
        promptView = viewObject->AddComponent<DM::RegionChoiceView>();
        prompt->view = promptView;
        prompt->toggleButtonGroup = viewObject->AddComponent<Kelmo::ToggleButtonGroup>();
        auto header = Child(viewObject, "Header");
        header->AddComponent<Engine::TextMeshProUGUI>();
        promptView->headerFieldStringEvent = header->AddComponent<Kelmo::LocalizedText>();
        promptView->headerFieldStringEvent->text = header->GetComponent<Engine::TMP_Text>();
        auto pool = Child(viewObject, "Options")->AddComponent<Kelmo::PrefabPool>();
        pool->prefabInScene = false;
        auto option = Engine::GameObject::NewAsset(
            "Option", {&Engine::TypeOf<Engine::RectTransform>(), &Engine::TypeOf<Kelmo::ToggleButton>(),
                       &Engine::TypeOf<DM::RegionChoiceOptionView>()});
        auto label = Engine::GameObject::NewAsset("Label", {&Engine::TypeOf<Engine::TextMeshProUGUI>()});
        label->transform()->SetParent(option->transform(), false);
        Ref<DM::RegionChoiceOptionView> optionView = option->GetComponent<DM::RegionChoiceOptionView>();
        optionView->button = option->GetComponent<Kelmo::ToggleButton>();
        optionView->label = label->GetComponent<Engine::TMP_Text>();
        pool->prefab = optionView;
        Keep(option);
        Keep(label);
        promptView->optionPool = pool;
        controller->choice = prompt;
    }

    // The option buttons shown now, in order.
    std::vector<Ref<DM::RegionChoiceOptionView>> Options() const {
        std::vector<Ref<DM::RegionChoiceOptionView>> out;
        const Engine::List<Ref<DM::RegionChoiceOptionView>> all = promptView->optionPool->GetAll<DM::RegionChoiceOptionView>();
        for (const auto& view : all.items()) out.push_back(view);
        return out;
    }
    std::string Label(int index) const { return Options().at(static_cast<size_t>(index))->label->text().str(); }
    std::string Header() const { return promptView->headerFieldStringEvent->text->text().str(); }
    // Confirms the option button at `index`, as a click does.
    void Click(int index) {
        auto options = Options();
        ASSERT_LT(index, static_cast<int>(options.size()));
        options[static_cast<size_t>(index)]->button->onClicked.Invoke();
    }

    static Ref<Engine::GameObject> Child(const Ref<Engine::GameObject>& parent, const char* name) {
        auto child = Engine::GameObject::New(name, {&Engine::TypeOf<Engine::RectTransform>()});
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    Ref<DM::RegionViewController> controller;
    Ref<DM::RegionChoiceViewController> prompt;
    Ref<DM::RegionChoiceView> promptView;
    std::shared_ptr<DM::Region> region;
    std::vector<std::exception_ptr> failures;

private:
    std::vector<std::shared_ptr<Engine::GameObject>> assets_;
};

} // namespace ExpeditionTests
