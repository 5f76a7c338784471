#pragma once
// What the runner sees and presses on the road of a hunt: the scene and its
// set-up, named controls, the home base's menus and offered expeditions, the
// region map (ready, its prompt, the settlement window, cells by coordinates)
// and the results screen's reveal. Presses go in as a person's would: a
// pointer click event on a control, the mouse moved onto a map cell and its
// left button pressed and released through the input devices, a key of the
// keyboard. Nothing here calls a game handler directly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3Int.h"
#include "game/core/SceneID.h"

namespace Engine {
class GameObject;
class Selectable;
} // namespace Engine
namespace DM {
class ExpeditionPanelView;
class RegionChoiceOptionView;
class RegionViewController;
class ScoringScreenViewController;
} // namespace DM

namespace Runner::Hunt {

// The active scene's identifier (None for the boot scene and unknown ones).
DM::SceneID ActiveScene();
// The scene transitioner has set the active scene up and its loading overlay
// is down (closed, or never shown; true without a transitioner: a scene
// opened by itself).
bool TransitionerSettled();
// The active scene is `scene`, it has reported itself set up and the loading
// overlay has closed: a person can act in it.
bool SceneSettled(DM::SceneID scene);
// The scene whose active name is `name` (as printed on "scene:" lines), None when no scene has it.
DM::SceneID SceneByName(const std::string& name);

// ---- named controls (buttons and toggles of the UI)

// The first control of that object name that is active in the hierarchy,
// preferring one a person can press; null when none is shown.
Engine::Ref<Engine::Selectable> FindControl(const std::string& name);
// It is shown and accepts a press now: interactable, not in the frame it was
// enabled in (a toggle button ignores that frame's press), and the pointer at
// its centre reaches it (nothing covers it there).
bool IsInteractable(const Engine::Ref<Engine::Selectable>& control);
bool IsInteractable(const std::string& name);
// The screen point at the centre of the control's rectangle.
Engine::Vector2 ScreenPoint(const Engine::Ref<Engine::Selectable>& control);
// The object a pointer at `point` is over: the front raycast hit of the
// current event system (null when nothing takes the pointer there).
Engine::Ref<Engine::GameObject> PointerTarget(Engine::Vector2 point);
// A person's click on the control: the mouse moved to its centre and its left
// button pressed and released there, seen by the next frame's input update.
// std::runtime_error naming the control when it is missing, not interactable,
// or covered there by another object (or nothing takes the pointer there).
void Click(const Engine::Ref<Engine::Selectable>& control, const std::string& what);
void Press(const std::string& name);

// ---- menus

// A menu of that object name (or a copy of it, "<name> (Clone)") is shown:
// its object is active in the hierarchy and, where it opens and closes, it
// has finished opening.
bool MenuShown(const std::string& name);

// ---- the home base's offer

// The expedition menu's panels that a person sees, in list order.
std::vector<Engine::Ref<DM::ExpeditionPanelView>> OfferedPanels();
// One line per offered expedition: "title (biome, beast level n)".
std::vector<std::string> DescribeOffer();
// Clicks the k-th offered panel (from 1); std::runtime_error when there is no
// such panel or it is locked.
void ChooseExpedition(int32_t k);
// The number (from 1) of the first unlocked free expedition on offer; 0 when there is none.
int32_t FirstFreeExpedition();

// ---- the region map

// The region controller of the active scene, or null.
Engine::Ref<DM::RegionViewController> Map();
// The map is set up and its reaction tree is idle: it takes a step.
bool MapReady();
// The map's prompt shows a question with its options spawned.
bool RegionChoiceOpen();
// The prompt's options, in order.
std::vector<Engine::Ref<DM::RegionChoiceOptionView>> ChoiceOptions();
// Their labels, in the same order ("" for an option without one).
std::vector<std::string> ChoiceLabels();
// "Fight, Leave": labels as the runner prints them.
std::string JoinLabels(const std::vector<std::string>& labels);
// Clicks option k (from 1) of the open prompt, or the option with that label.
void ChooseOption(int32_t k);
void ChooseOption(const std::string& label);
// The crafting window of a settlement is shown.
bool SettlementWindowShown();
// The map beast's cell; nothing before the map is set up.
std::optional<Engine::Vector3Int> BeastCell();
// The avatar's cell; nothing before the map is set up.
std::optional<Engine::Vector3Int> AvatarCell();
// The screen point of a cell's centre through the map camera;
// std::runtime_error for a cell the map does not have.
Engine::Vector2 CellScreenPoint(Engine::Vector3Int coords);
// Moves the mouse onto the cell and clicks its left button (the map reads
// the press on the next frame).
void ClickCell(Engine::Vector3Int coords);
// Moves the mouse to `point` and clicks its left button. The next input update
// sees only where the mouse ended, so a second click between the same two
// frames is a std::runtime_error.
void ClickAt(Engine::Vector2 point);

// ---- the results screen

Engine::Ref<DM::ScoringScreenViewController> Results();
// The reveal is playing (started and neither finished nor skipped).
bool RevealRunning();
// Presses and releases a key of the keyboard ("enter", "escape", ...);
// adds a keyboard when none is connected.
void PressKey(const std::string& key);

} // namespace Runner::Hunt
