#pragma once
// RegionChoice: one question of the region map's modal prompt: a header and
// its options, in display order. Each option carries a promise-returning
// callback; a closing option's callback runs as a reaction of the scene
// controller's reaction tree once the question is answered.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/String.h"
#include "engine/promise/Promise.h"
#include "engine/text/Format.h"

namespace DM {

class RegionChoice {
public:
    // An argument of an option's label: a text, itself a localisation key that
    // is localised when the option is shown, or any other value.
    class Arg {
    public:
        Arg(const Engine::String& text) : isText_(!text.IsNull()), text_(text), value_(text) {}
        Arg(const char* text) : Arg(Engine::String(text)) {}
        template <class T>
            requires(!std::is_convertible_v<const T&, Engine::String> &&
                     std::is_constructible_v<Engine::FormatArg, const T&>)
        Arg(const T& value) : value_(value) {}

        // A non-null text (a null string is no text, as it is no string at run time).
        bool isText() const noexcept { return isText_; }
        const Engine::String& text() const noexcept { return text_; }
        const Engine::FormatArg& value() const noexcept { return value_; }

    private:
        bool isText_ = false;
        Engine::String text_;
        Engine::FormatArg value_;
    };

    using Callback = std::function<std::shared_ptr<Engine::IPromise<>>()>;

    class Option {
    public:
        Option() = default;

        // Localisation key (or format) of the button label.
        Engine::String text;
        // Format arguments of the label; shown texts replace text arguments.
        std::vector<Arg> args;
        Callback callback;
        // Closes the prompt and runs the callback as a reaction.
        bool closesChoice = false;
    };

    explicit RegionChoice(Engine::String header_) : header(std::move(header_)) {}

    // Localisation key of the header.
    Engine::String header;
    std::vector<std::shared_ptr<Option>> options;

    // Appends an option (no arguments for none).
    void AddOption(Engine::String text, Callback callback, std::vector<Arg> args = {}, bool closesChoice = true);
};

} // namespace DM
