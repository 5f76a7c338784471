#pragma once
// ZeRere, the studio library's static helpers, whole: numeric and easing
// helpers, general helpers (text, parsing, time, types, colours, points, lines,
// processes), operations on scene objects, random picks and collections.
// The 2D geometry helpers are in ZeRere2D.h; KeExtensions.h has the extension
// operations.
#include "kelmo/helpers/ZeRereCollections.h"
#include "kelmo/helpers/ZeRereGeneral.h"
#include "kelmo/helpers/ZeRereLiterals.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/helpers/ZeRereScene.h"
