#pragma once
// StringSpriteDictionary: sprites by name, for inspector data.
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"

namespace DM {

class StringSpriteDictionary : public Engine::Dictionary<Engine::String, Engine::Ref<Engine::Sprite>> {};

} // namespace DM
