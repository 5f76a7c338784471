#pragma once
// A fresh folder under /tmp for one test, removed with its content when the
// object goes; tests write files into it (content catalogues, saves).
#include <string>

#include "engine/core/String.h"

namespace Testing {

class TempFolder {
public:
    // `prefix` names the folder: /tmp/<prefix>_XXXXXX.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& root() const { return root_; }
    Engine::String At(const std::string& relative) const { return Engine::String(root_ + "/" + relative); }
    // Writes `text` to the file at `relative`, making its folders.
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::string root_;
};

} // namespace Testing
