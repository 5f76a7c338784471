/*
 * Finds controls, panels, prompt options and map cells in the live scene, tells whether they can
 * be used now, and turns a choice into mouse or keyboard input. A press on a control goes through
 * TakesPresses, ScreenPoint and Reachable to ClickAt, where clicks on map cells arrive by way of
 * CellScreenPoint. Queries answer a missing scene object with null, empty, false or 0, whereas the
 * functions that act or work out a screen point throw std::runtime_error. Apart from ClickAt's
 * guard of one click a frame, the code keeps no state between calls.
 */
#include "app/HuntControls.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneTransitioner.h"
#include "game/data/BeastData.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/expedition/Beast.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionCellView.h"
#include "game/expedition/RegionChoiceOptionView.h"
#include "game/expedition/RegionChoiceView.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/TrackingRecipesViewController.h"
#include "game/homebase/ExpeditionListView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "game/homebase/MenuView.h"
#include "game/scoring/ScoringScreenViewController.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButton.h"

namespace Runner::Hunt {

using Engine::Ref;

namespace {

bool Shown(const Engine::GameObject& go) { return go.activeInHierarchy(); }

// The k-th (from 1) of `items`; std::runtime_error when there is none: "the
// <where> offers n <what>s, not one numbered k".
template <class T>
const T& Numbered(const std::vector<T>& items, int32_t k, const char* where, const char* what) {
    // The signed number is checked before the cast to size_t, so 0 and negative values are refused
    // instead of wrapping to a huge index. With three items, k = 3 gives items[2] and k = 4
    // throws. The result refers into `items`, so the caller's vector must outlive it.
    if (k < 1 || k > static_cast<int32_t>(items.size()))
        throw std::runtime_error(std::string("the ") + where + " offers " + std::to_string(items.size()) + " " + what +
                                 "s, not one numbered " + std::to_string(k));
    return items[static_cast<size_t>(k - 1)];
}

} // namespace

DM::SceneID ActiveScene() { return DM::SceneTransitioner::GetCurrentSceneID(); }

bool TransitionerSettled() {
    Ref<DM::SceneTransitioner> transitioner = DM::SceneTransitioner::I();
    if (!transitioner) return true;  // a scene opened by itself
    // Set-up is tested before the overlay, so a closed overlay doesn't make a half-prepared scene
    // count as settled.
    if (!transitioner->isSceneSetUp) return false;
    // Closed, or never shown yet.
    const auto& overlay = transitioner->loadingOverlay;
    return !overlay || !(overlay->isOpen() || overlay->isAnimating());
}

bool SceneSettled(DM::SceneID scene) { return ActiveScene() == scene && TransitionerSettled(); }

DM::SceneID SceneByName(const std::string& name) {
    for (int32_t i = 1; i <= 6; ++i) {
        const auto id = static_cast<DM::SceneID>(i);
        if (DM::SceneTransitioner::GetActiveSceneName(id) == Engine::String(name)) return id;
    }
    return DM::SceneID::None;
}

// ---- named controls

namespace {

// Shown, interactable, and past the frame it was enabled in (a toggle button ignores that frame's press).
bool TakesPresses(const Ref<Engine::Selectable>& control) {
    // The null test has to come first, as the rest dereferences the control; a lookup that found
    // nothing thus reads as not pressable.
    if (!control || !control->isActiveAndEnabled() || !Shown(*control->gameObject()) || !control->IsInteractable())
        return false;
    if (Ref<Kelmo::ToggleButton> toggle = control.As<Kelmo::ToggleButton>())
        if (toggle->enabledOnFrame == Engine::Time::frameCount()) return false;
    return true;
}

// The pointer at the control's centre reaches it (or a child of it).
bool Reachable(const Ref<Engine::Selectable>& control, Ref<Engine::GameObject>* target = nullptr) {
    if (!dynamic_cast<Engine::RectTransform*>(control->transform())) return false;
    Ref<Engine::GameObject> hit = PointerTarget(ScreenPoint(control));
    // Handed out before the walk below, so that Click can name the covering object when the answer
    // is false.
    if (target) *target = hit;
    // The ray may hit a label or icon inside the control, so the walk climbs from the hit object
    // through its parents. It doesn't descend: hitting a parent of the control counts as not
    // reaching it.
    for (Engine::GameObject* g = hit.get(); g; g = g->parentObject())
        if (g == control->gameObject()) return true;
    return false;
}

} // namespace

bool IsInteractable(const Ref<Engine::Selectable>& control) { return TakesPresses(control) && Reachable(control); }

Ref<Engine::Selectable> FindControl(const std::string& name) {
    Ref<Engine::Selectable> shown;
    const Engine::String wanted(name);
    for (const Ref<Engine::Selectable>& control : Engine::Object::FindObjectsOfType<Engine::Selectable>()) {
        if (control->gameObject()->name() != wanted || !Shown(*control->gameObject())) continue;
        // A usable control ends the search. The first one that is shown but can't be pressed is
        // kept as a fallback, so that Click can tell what stands in the way instead of reporting
        // that none is shown.
        if (IsInteractable(control)) return control;
        if (!shown) shown = control;
    }
    return shown;
}

bool IsInteractable(const std::string& name) { return IsInteractable(FindControl(name)); }

Engine::Vector2 ScreenPoint(const Ref<Engine::Selectable>& control) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(control->transform());
    if (!rect) throw std::runtime_error("the control " + control->gameObject()->name().str() + " has no rectangle");
    std::array<Engine::Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre wherever the pivot is:
    // (100, 40) and (300, 80) give (200, 60).
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // Screen-space canvases lay their world out in screen pixels; a world-space one is seen through its camera.
    Engine::Ref<Engine::Canvas> canvas = control->GetComponentInParent<Engine::Canvas>();
    // The mode is read from the root canvas, not from the nearest one. A world-space canvas
    // without a camera falls through to the plain coordinates.
    Engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && root->renderMode() == Engine::RenderMode::WorldSpace && root->worldCamera())
        return Engine::RectTransformUtility::WorldToScreenPoint(root->worldCamera().get(), centre);
    return {centre.x, centre.y};
}

Ref<Engine::GameObject> PointerTarget(Engine::Vector2 point) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) return {};
    Engine::PointerEventData probe(events);
    probe.position(point);
    Engine::List<Engine::RaycastResult> hits;
    events->RaycastAll(probe, hits);
    for (const Engine::RaycastResult& hit : hits)
        if (hit.gameObject) return hit.gameObject;
    return {};
}

void Click(const Ref<Engine::Selectable>& control, const std::string& what) {
    // The tests go from the basic to the specific, so the message names the first obstacle met: no
    // control, one that refuses presses, no event system, then something in the way.
    if (!control) throw std::runtime_error("no control " + what + " is shown");
    if (!TakesPresses(control)) throw std::runtime_error("the control " + what + " does not accept a press");
    if (!Engine::EventSystem::current()) throw std::runtime_error("no event system takes the pointer to press " + what);
    const Engine::Vector2 point = ScreenPoint(control);
    // The casts drop the fraction for the message: (200.7, 60.2) reads (200, 60). The click uses
    // the exact point.
    const std::string at = " at (" + std::to_string(static_cast<int>(point.x)) + ", " +
                           std::to_string(static_cast<int>(point.y)) + ")";
    Ref<Engine::GameObject> target;
    if (!Reachable(control, &target)) {
        if (!target) throw std::runtime_error("nothing takes the pointer at the control " + what + at);
        throw std::runtime_error("the control " + what + " is covered by " + target->name().str() + at);
    }
    ClickAt(point);
}

void Press(const std::string& name) { Click(FindControl(name), name); }

// ---- menus

bool MenuShown(const std::string& name) {
    auto named = [&](const Engine::GameObject& go) {
        const std::string n = go.name().str();
        return n == name || n == name + " (Clone)";
    };
    for (const Ref<DM::MenuView>& menu : Engine::Object::FindObjectsOfType<DM::MenuView>())
        if (named(*menu->gameObject()) && menu->isActiveAndEnabled()) return true;
    for (const Ref<Kelmo::OpenCloseView>& view : Engine::Object::FindObjectsOfType<Kelmo::OpenCloseView>())
        if (named(*view->gameObject()) && view->isActiveAndEnabled() && view->isOpen()) return true;
    return false;
}

// ---- the home base's offer

std::vector<Ref<DM::ExpeditionPanelView>> OfferedPanels() {
    std::vector<Ref<DM::ExpeditionPanelView>> panels;
    Ref<DM::ExpeditionListView> list = Engine::Object::FindObjectOfType<DM::ExpeditionListView>();
    if (!list) return panels;
    // Numbers in the offer count only the panels kept here, so a shown panel without an expedition
    // shifts those after it: if the second of three is empty, the third is number 2.
    // ChooseExpedition, DescribeOffer and FirstFreeExpedition all go by this list's order.
    for (const Ref<DM::ExpeditionPanelView>& panel : list->panels)
        if (panel && Shown(*panel->gameObject()) && panel->expedition()) panels.push_back(panel);
    return panels;
}

std::vector<std::string> DescribeOffer() {
    std::vector<std::string> lines;
    for (const Ref<DM::ExpeditionPanelView>& panel : OfferedPanels()) {
        const std::shared_ptr<DM::ExpeditionData>& expedition = panel->expedition();
        // A full line reads like "Title (Biome, Beast level 3, quest, locked)". A missing biome is
        // spelled out, while the other parts are left off when they don't apply.
        std::string line = expedition->displayName().str();
        line += " (";
        const Ref<DM::BiomeData> biome = expedition->biome();
        line += biome ? biome->displayName.str() : std::string("no biome");
        if (std::shared_ptr<DM::BeastData> beast = expedition->beast())
            line += ", " + beast->displayName().str() + " level " + std::to_string(beast->level);
        if (expedition->hasQuest()) line += ", quest";
        if (panel->locked()) line += ", locked";
        line += ")";
        lines.push_back(line);
    }
    return lines;
}

void ChooseExpedition(int32_t k) {
    const auto panels = OfferedPanels();
    const Ref<DM::ExpeditionPanelView>& panel = Numbered(panels, k, "expedition menu", "expedition");
    // Tested before the click so that the error gives the lock as the reason, whatever state the
    // button is in.
    if (panel->locked()) throw std::runtime_error("expedition " + std::to_string(k) + " is locked");
    Click(panel->button, "of expedition " + std::to_string(k));
}

int32_t FirstFreeExpedition() {
    const auto panels = OfferedPanels();
    // Free means without a quest. The zero-based index becomes the number ChooseExpedition takes,
    // so the first panel gives 1 and 0 is left to mean none.
    for (size_t i = 0; i < panels.size(); ++i)
        if (!panels[i]->locked() && !panels[i]->expedition()->hasQuest()) return static_cast<int32_t>(i + 1);
    return 0;
}

// ---- the region map

Ref<DM::RegionViewController> Map() {
    if (ActiveScene() != DM::SceneID::RegionMap) return {};
    return DM::RegionViewController::I();
}

bool MapReady() {
    Ref<DM::RegionViewController> map = Map();
    return map && map->isStarted && map->reactionTree() && !map->reactionTree()->isResolving();
}

std::vector<Ref<DM::RegionChoiceOptionView>> ChoiceOptions() {
    std::vector<Ref<DM::RegionChoiceOptionView>> options;
    Ref<DM::RegionViewController> map = Map();
    // Links from the controller to the option pool can be missing, for instance while no question
    // is shown. Each test relies on the one before it, so their order must stay.
    if (!map || !map->choice || !map->choice->shownChoice() || !map->choice->view || !map->choice->view->optionPool)
        return options;
    const auto spawned = map->choice->view->optionPool->GetAll<DM::RegionChoiceOptionView>();
    for (const Ref<DM::RegionChoiceOptionView>& option : spawned.items())
        if (option && Shown(*option->gameObject())) options.push_back(option);
    return options;
}

bool RegionChoiceOpen() { return !ChoiceOptions().empty(); }

void ChooseOption(int32_t k) {
    const auto options = ChoiceOptions();
    Click(Numbered(options, k, "region prompt", "option")->button, "of option " + std::to_string(k));
}

std::vector<std::string> ChoiceLabels() {
    std::vector<std::string> labels;
    // An option without a label still adds an entry, which keeps the indices in step with
    // ChoiceOptions; choosing by label relies on that.
    for (const Ref<DM::RegionChoiceOptionView>& option : ChoiceOptions())
        labels.push_back(option->label ? option->label->text().str() : std::string());
    return labels;
}

std::string JoinLabels(const std::vector<std::string>& labels) {
    std::string text;
    for (const std::string& label : labels) text += (text.empty() ? "" : ", ") + label;
    return text;
}

void ChooseOption(const std::string& label) {
    const auto options = ChoiceOptions();
    const std::vector<std::string> labels = ChoiceLabels();
    // The options and labels come from two separate walks of the prompt, so the shorter list
    // bounds the loop. Among equal labels the first is clicked.
    for (size_t i = 0; i < options.size() && i < labels.size(); ++i)
        if (labels[i] == label) {
            Click(options[i]->button, "of option " + label);
            return;
        }
    throw std::runtime_error("the region prompt has no option " + label + " (it offers: " + JoinLabels(labels) + ")");
}

bool SettlementWindowShown() {
    Ref<DM::RegionViewController> map = Map();
    if (!map || !map->recipesViewController) return false;
    const auto& window = map->recipesViewController;
    return window->isShown && window->isAtSettlement;
}

std::optional<Engine::Vector3Int> BeastCell() {
    Ref<DM::RegionViewController> map = Map();
    if (!map || !map->isStarted || !map->beast()) return std::nullopt;
    return map->beast()->coords();
}

std::optional<Engine::Vector3Int> AvatarCell() {
    Ref<DM::RegionViewController> map = Map();
    if (!map || !map->isStarted) return std::nullopt;
    return map->avatarCoords();
}

Engine::Vector2 CellScreenPoint(Engine::Vector3Int coords) {
    Ref<DM::RegionViewController> map = Map();
    if (!map || !map->region() || !map->view) throw std::runtime_error("no region map is shown");
    // Coordinates off the map end here with an error that names them, before a position is worked
    // out for a cell that doesn't exist.
    if (!map->region()->GetCell(coords))
        throw std::runtime_error("the region has no cell (" + std::to_string(coords.x) + ", " + std::to_string(coords.y) +
                                 ", " + std::to_string(coords.z) + ")");
    if (!map->regionCamera) throw std::runtime_error("the region map has no camera");
    Ref<DM::RegionCellView> cellView = map->view->GetViewForCell(map->region()->GetCell(coords));
    // A cell that has a view is aimed at where that view stands. Without one, the position is
    // computed from the coordinates in the map view's local space and carried into world space.
    const Engine::Vector3 world =
        cellView ? cellView->transform()->position() : map->view->transform()->TransformPoint(map->view->CoordsToWorld(coords));
    const Engine::Vector3 screen = map->regionCamera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void ClickAt(Engine::Vector2 point) {
    // The next input update sees only where the mouse ended: two clicks before it would be one.
    static int32_t lastClickFrame = -1;
    // The static initialiser adds the hook once, on the first click, and the comma expression
    // yields the bool to store. The hook clears the remembered frame when play begins, so a number
    // left from an earlier play can't match a frame of the new one and block its click.
    static const bool hooked = (Engine::PlayerLoop::AddBeginPlayHook([] { lastClickFrame = -1; }), true);
    static_cast<void>(hooked);
    if (lastClickFrame == Engine::Time::frameCount())
        throw std::runtime_error("a click is already on its way in this frame; the next one must wait a frame");
    lastClickFrame = Engine::Time::frameCount();
    std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current();
    if (!mouse) mouse = Engine::InputTestHarness::AddDevice<Engine::Mouse>();
    Engine::InputTestHarness::Move(*mouse, point);
    Engine::InputTestHarness::PressAndRelease(mouse->leftButton());
}

void ClickCell(Engine::Vector3Int coords) { ClickAt(CellScreenPoint(coords)); }

// ---- the results screen

Ref<DM::ScoringScreenViewController> Results() {
    if (ActiveScene() != DM::SceneID::Scoring) return {};
    return Engine::Object::FindObjectOfType<DM::ScoringScreenViewController>();
}

bool RevealRunning() {
    Ref<DM::ScoringScreenViewController> results = Results();
    // The reveal is read off the controller's cancellation, which has a value while it plays; a
    // missing screen reads as not running.
    return results && results->animationCancellation.has_value();
}

void PressKey(const std::string& key) {
    std::shared_ptr<Engine::Keyboard> keyboard = Engine::Keyboard::current();
    if (!keyboard) keyboard = Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
    Engine::KeyControl* control = keyboard->FindKey(key);
    if (!control) throw std::runtime_error("the keyboard has no key " + key);
    Engine::InputTestHarness::PressAndRelease(*control);
}

} // namespace Runner::Hunt
