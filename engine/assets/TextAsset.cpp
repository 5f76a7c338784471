/*
 * Holds a text and splits it into lines. The lines method runs a TextLineReader over the text, and
 * the reader's position_ moves forward past each line break until ReadLine returns null, which
 * ends the loop.
 */
#include "engine/assets/TextAsset.h"

#include "engine/assets/AssetKinds.h"

namespace Engine {

ENGINE_DEFINE_TYPE(TextAsset, "Engine") { type.Field("text", &TextAsset::text_, FieldAccess::Private); }

TextLineReader::TextLineReader(String text) : text_(std::move(text)) {}

String TextLineReader::ReadLine() {
    const std::string& s = text_.str();
    // For "a\n" the first call leaves position_ at 2, the size, so the second gives null and no
    // extra empty line.
    if (position_ >= s.size()) return String();
    std::size_t end = s.find_first_of("\r\n", position_);
    if (end == std::string::npos) {
        String line(s.substr(position_));
        position_ = s.size();
        return line;
    }
    String line(s.substr(position_, end - position_));
    position_ = end + 1;
    // Takes "\r\n" as one break. In "a\r\nb" end is 1, position_ becomes 2 and then 3, so the next
    // line is "b"; without this step an empty line would come between.
    if (s[end] == '\r' && position_ < s.size() && s[position_] == '\n') ++position_;
    return line;
}

String TextLineReader::ReadToEnd() {
    const std::string& s = text_.str();
    if (position_ >= s.size()) return String("");
    String rest(s.substr(position_));
    position_ = s.size();
    return rest;
}

TextAsset::TextAsset() : text_("") {}

TextAsset::TextAsset(String text) : text_(text.IsNull() ? String("") : std::move(text)) {}

TextAsset::~TextAsset() = default;

std::vector<uint8_t> TextAsset::bytes() const { return std::vector<uint8_t>(text_.str().begin(), text_.str().end()); }

std::vector<String> TextAsset::lines() const {
    std::vector<String> out;
    TextLineReader reader(text_);
    for (String line = reader.ReadLine(); !line.IsNull(); line = reader.ReadLine()) out.push_back(std::move(line));
    return out;
}

std::shared_ptr<Object> TextAsset::LoadAsset(AssetLoadContext& context) {
    auto made = std::make_shared<TextAsset>(context.ReadText());
    made->name(context.name());
    return made;
}

} // namespace Engine
