#pragma once
// FileReader: reads many whole files one after another into one buffer it
// keeps, for callers that only glance at each file (the newest-save search
// reads every save's date). No exceptions: a file that cannot be opened or
// read gives false, and the caller goes the long way for it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

class FileReader {
public:
    // The file's bytes, valid until the next Read; false when the file cannot
    // be opened or read (missing, a folder, denied).
    bool Read(const String& path, std::string_view& bytes);

private:
    std::vector<char> buffer_;
};

} // namespace Engine
