#pragma once
// TextAsset: the text of a content file (byte-order marks detected, UTF-8
// without one), and reading it line by line.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class AssetLoadContext;

// Reads a text one line at a time, as the runtime's string reader does: a line
// ends at "\n", "\r\n" or a lone "\r", which is not part of it; a final line
// break adds no empty line; ReadLine gives null once the text is used up.
class TextLineReader {
public:
    explicit TextLineReader(String text);
    String ReadLine();
    // The rest of the text (empty once used up).
    String ReadToEnd();

private:
    String text_;
    std::size_t position_ = 0;
};

class TextAsset : public Object {
    ENGINE_TYPE(TextAsset, Object)
public:
    TextAsset();
    explicit TextAsset(String text);
    ~TextAsset() override;

    const String& text() const noexcept { return text_; }
    // The text as UTF-8 bytes.
    std::vector<uint8_t> bytes() const;
    // Every line of the text (see TextLineReader).
    std::vector<String> lines() const;

    // The asset-kind loader of text files.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);

private:
    String text_;
};

} // namespace Engine
