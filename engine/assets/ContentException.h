#pragma once
// Errors of content: a catalogue, content file or document that cannot be
// used (the message names the file, and where it matters the object, member
// and what was expected), and keys that name no asset.
#include "engine/core/Exceptions.h"

namespace Engine {

ENGINE_DECLARE_EXCEPTION(ContentException, Exception, "The content could not be used.")
// A key (address, GUID or label) that names no asset of the requested type.
ENGINE_DECLARE_EXCEPTION(InvalidKeyException, Exception, "No asset was found for the key.")

} // namespace Engine
