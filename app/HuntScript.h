#pragma once
// The hunt's script kinds, added to the runner's standard registry.
//
// Waits:
//   map-ready                the region map is set up and its reaction tree idle
//   prompt [label]           the region prompt shows its options (one labelled so)
//   settlement-window        a settlement's crafting window is shown
//   menu <name>              the menu of that object name is shown
//   interactable <name>      the control of that object name accepts a press
//   offer                    the expedition menu shows its offer (printed)
//   reveal                   the results screen's reveal is playing
// Actions:
//   tap <name>               a pointer click on the named control
//   expedition <k> | expedition free   a click on the k-th offered expedition
//                            (from 1), or on the first unlocked free one
//   option <k> | option <label>   a click on an option of the region prompt
//   select <x> <y> | select <point> [words...]   the mouse moved there and its
//                            left button clicked (a map cell is chosen so)
// Points (for move and select):
//   cell <x> <y>             the centre of the map cell (x, y, -x-y)
//   beast                    the map beast's cell
//
// The first hunt line played starts the hunt's report for the rest of the
// run: avatar steps on the map, fight rounds and the end, the results, the
// banked motes and every autosave, one line each.
#include "app/Script.h"

namespace Runner {

void RegisterHuntScript(ScriptRegistry& registry);

} // namespace Runner
