/*
 * Turns the text of an input script into a list of lines holding ready-made functions, then plays
 * that list against the running game. Reading splits a line into words, separates wait, bound and
 * action, and asks the registry to build each part from its keyword, so wrong words are reported
 * before play starts. The registry therefore has to be filled before a script is parsed. Playing
 * keeps an index and a begun flag between calls, so one wait can span many frames, while lines
 * whose waits hold run one after another in a single call. Errors travel as ScriptError and gain
 * usage, file and line on the way out.
 */
#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/HuntControls.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

#if __has_include("app/HuntScript.h")
#include "app/HuntScript.h"
// Set together with the include above and tested again in Standard(), so the hunt's registration
// call compiles only where its declaration was found.
#define DM_RUNNER_HAS_HUNT_SCRIPT 1
#endif

namespace Runner {

// ---------------------------------------------------------------------------
// Words

namespace {

// Quotes the keyword alone for messages about wrong words; the full usage text is appended later
// by Make().
std::string Usage(const ScriptArgs& args) { return "'" + args.keyword() + "'"; }

// The whole text has to be a number: "12x" stops at the x and fails the end test, and an empty or
// overflowing text fails through the error code. A leading plus or blank is refused too. After a
// failure `value` may already hold the 12, so callers use it only on success.
bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The same whole-text rule as ParseInt. The isfinite test is needed because from_chars also reads
// "inf" and "nan", which would slip through later range checks.
bool ParseFloat(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

} // namespace

// Both limits are inclusive. With 1 and 1 and three words given, 'scene' complains "takes 1 word,
// not 3"; with 1 and 64 the text reads "1 to 64 words".
void ScriptArgs::ExpectCount(size_t min, size_t max) const {
    if (words_.size() >= min && words_.size() <= max) return;
    std::string expected = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    throw ScriptError(Usage(*this) + " takes " + expected + " word" + (max == 1 ? "" : "s") + ", not " +
                      std::to_string(words_.size()));
}

// Indexes start at 0 but the message counts from 1, so a missing index 1 is told as word 2. The
// reference points into this object, so a factory must copy the word if its action is to use it
// later.
const std::string& ScriptArgs::Word(size_t index) const {
    if (index >= words_.size())
        throw ScriptError(Usage(*this) + " is missing word " + std::to_string(index + 1));
    return words_[index];
}

int32_t ScriptArgs::Int(size_t index) const {
    const std::string& word = Word(index);
    int32_t value = 0;
    if (!ParseInt(word, value)) throw ScriptError(Usage(*this) + " expects a whole number, not '" + word + "'");
    return value;
}

float ScriptArgs::Float(size_t index) const {
    const std::string& word = Word(index);
    float value = 0;
    if (!ParseFloat(word, value)) throw ScriptError(Usage(*this) + " expects a number, not '" + word + "'");
    return value;
}

Engine::Vector2 ScriptArgs::Point(size_t index) const { return Engine::Vector2(Float(index), Float(index + 1)); }

// ---------------------------------------------------------------------------
// Context

void ScriptContext::Print(const std::string& text) const { *out_ << "[frame " << frame() << "] " << text << '\n'; }
int32_t ScriptContext::frame() { return Engine::Time::frameCount(); }
double ScriptContext::time() { return Engine::Time::timeAsDouble(); }

// ---------------------------------------------------------------------------
// Registry

namespace {

// A second registration does not replace the first: emplace leaves the existing entry and reports
// false. Both failures are logic_error, not ScriptError, because they are mistakes in the program;
// the readers below catch only ScriptError and so do not dress them up as script errors.
template <class Map, class F>
void Add(Map& map, const char* kind, const std::string& keyword, const std::string& usage, F factory) {
    if (keyword.empty() || !factory) throw std::logic_error(std::string("A script ") + kind + " needs a keyword and a factory.");
    if (!map.emplace(keyword, typename Map::mapped_type{usage, std::move(factory)}).second)
        throw std::logic_error(std::string("The script ") + kind + " '" + keyword + "' is registered twice.");
}

template <class Map>
std::string Known(const Map& map) {
    std::string text;
    for (const auto& [keyword, entry] : map) text += (text.empty() ? "" : ", ") + keyword;
    return text;
}

// Looks up the keyword and returns a reference into the map, which stays valid because entries are
// never erased. An unknown keyword is answered with the known ones, in the map's alphabetical
// order.
template <class Map>
const auto& Find(const Map& map, const char* kind, const ScriptArgs& args) {
    auto it = map.find(args.keyword());
    if (it == map.end())
        throw ScriptError("unknown " + std::string(kind) + " '" + args.keyword() + "' (known: " + Known(map) + ")");
    return it->second;
}

// Adds the usage to a factory's complaint about its words.
template <class Entry>
auto Make(const Entry& entry, const ScriptArgs& args) {
    // The lookup has already happened when this runs, so an unknown keyword gets no usage text.
    // Nested words collect one usage per level: "move screen 0.5" fails in the point 'screen',
    // gains its usage, then gains that of 'move'.
    try {
        return entry.factory(args);
    } catch (const ScriptError& e) {
        throw ScriptError(std::string(e.what()) + " (usage: " + entry.usage + ")");
    }
}

} // namespace

void ScriptRegistry::AddWait(const std::string& keyword, const std::string& usage, WaitFactory factory) {
    Add(waits_, "wait", keyword, usage, std::move(factory));
}
void ScriptRegistry::AddAction(const std::string& keyword, const std::string& usage, ActionFactory factory) {
    Add(actions_, "action", keyword, usage, std::move(factory));
}
void ScriptRegistry::AddPoint(const std::string& keyword, const std::string& usage, PointFactory factory) {
    Add(points_, "point", keyword, usage, std::move(factory));
}

ScriptWait ScriptRegistry::MakeWait(const ScriptArgs& args) const {
    ScriptWait wait = Make(Find(waits_, "wait", args), args);
    // An empty function would otherwise surface only when the player calls it. MakeAction and
    // MakePoint guard their results in the same way.
    if (!wait.check) throw std::logic_error("The script wait '" + args.keyword() + "' made no check.");
    return wait;
}
ScriptAction ScriptRegistry::MakeAction(const ScriptArgs& args) const {
    ScriptAction action = Make(Find(actions_, "action", args), args);
    if (!action) throw std::logic_error("The script action '" + args.keyword() + "' made nothing to run.");
    return action;
}
ScriptPoint ScriptRegistry::MakePoint(const ScriptArgs& args) const {
    ScriptPoint point = Make(Find(points_, "point", args), args);
    if (!point) throw std::logic_error("The script point '" + args.keyword() + "' made nothing to resolve.");
    return point;
}

// Works on the words after the action's keyword. Having at least one word is what allows Word(0)
// and begin() + 1 below.
ScriptPoint ScriptRegistry::ReadPoint(const ScriptArgs& args) const {
    args.ExpectCount(1, 64);
    float x = 0;
    // A registered point name wins over a number. Otherwise two words with a numeric first one are
    // coordinates, so "10 abc" complains about 'abc', while "10" alone goes on to MakePoint and is
    // reported as an unknown point.
    if (args.Count() == 2 && !HasPoint(args.Word(0)) && ParseFloat(args.Word(0), x)) {
        const Engine::Vector2 position = args.Point(0);
        return [position](ScriptContext&) { return position; };
    }
    // Shifts the words by one: for "screen 0.5 0.5" the keyword becomes 'screen' and the two
    // numbers become its arguments.
    std::vector<std::string> rest(args.words().begin() + 1, args.words().end());
    return MakePoint(ScriptArgs(args.Word(0), std::move(rest)));
}

std::string ScriptRegistry::Describe() const {
    std::ostringstream text;
    text << "waits:\n";
    for (const auto& [keyword, entry] : waits_) text << "  " << entry.usage << '\n';
    text << "actions:\n";
    for (const auto& [keyword, entry] : actions_) text << "  " << entry.usage << '\n';
    text << "points:\n";
    for (const auto& [keyword, entry] : points_) text << "  " << entry.usage << '\n';
    return text.str();
}

// Both statics are initialised once, on the first call, the registry before the flag whose
// initialiser fills it. Static lifetime also keeps valid the reference to the registry that the
// 'move' factory captures.
const ScriptRegistry& ScriptRegistry::Standard() {
    static ScriptRegistry registry;
    static const bool filled = [] {
        RegisterBasicScript(registry);
        RegisterFightScript(registry);
        RegisterMenuScript(registry);
#ifdef DM_RUNNER_HAS_HUNT_SCRIPT
        RegisterHuntScript(registry);
#endif
        return true;
    }();
    (void)filled;
    return registry;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// The flag outlives the removed quotes so that a quoted "then" can still be told from the keyword.
struct Word {
    std::string text;
    bool quoted = false;
};

// For example, scene "Old Mill" within 10s gives four words, the second being Old Mill, marked as
// quoted. A pair of quotes with nothing inside gives an empty word. There is no escape, so a word
// cannot contain a quote.
std::vector<Word> SplitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        // isspace is defined only for unsigned char values and EOF; without the cast, bytes above
        // 127 could arrive as negative numbers.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        Word word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw ScriptError("a quote is not closed");
            word.text = line.substr(i + 1, close - i - 1);
            word.quoted = true;
            i = close + 1;
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                throw ScriptError("a closing quote must end its word");
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                if (line[i] == '"') throw ScriptError("a quote must begin its word");
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool IsWord(const Word& word, const char* text) { return !word.quoted && word.text == text; }

// Takes words[begin] as the keyword and the rest up to `end` as arguments. The range must not be
// empty, which each caller checks first. The quoted flags are dropped here, so keywords have to be
// recognised before this step.
ScriptArgs ArgsOf(const std::vector<Word>& words, size_t begin, size_t end) {
    std::vector<std::string> rest;
    for (size_t i = begin + 1; i < end; ++i) rest.push_back(words[i].text);
    return ScriptArgs(words[begin].text, std::move(rest));
}

// "600" frames or "10s" seconds.
void ParseBound(const std::string& text, ScriptLine& line) {
    // The trailing s decides the unit: "10s" is cut to "10" and stored as seconds, "600" is stored
    // as frames. "1.5s" is accepted but "1.5" is not, since frames are whole. Just one of the two
    // bounds gets set, and zero or less is refused.
    if (!text.empty() && text.back() == 's') {
        float seconds = 0;
        if (!ParseFloat(text.substr(0, text.size() - 1), seconds) || seconds <= 0)
            throw ScriptError("a bound in seconds must be a positive number, not '" + text + "'");
        line.boundSeconds = seconds;
        return;
    }
    int32_t frames = 0;
    if (!ParseInt(text, frames) || frames <= 0)
        throw ScriptError("a bound must be a positive number of frames or seconds ('10s'), not '" + text + "'");
    line.boundFrames = frames;
}

// Reads "<wait> [words] [within <bound>]" from words[begin, end).
void ReadWait(const std::vector<Word>& words, size_t begin, size_t end, ScriptLine& line, const ScriptRegistry& registry) {
    if (begin >= end) throw ScriptError("a wait is missing");
    if (IsWord(words[begin], "within")) throw ScriptError("a wait is missing before 'within'");
    size_t waitEnd = end;
    for (size_t i = begin + 1; i < end; ++i) {
        if (!IsWord(words[i], "within")) continue;
        // Demands exactly one word after 'within'. In "scene Town within 600" the range ends at 4
        // and 'within' stands at 2, so 2 + 2 fits. The wait's own words then stop at 2, and its
        // factory does not see the bound.
        if (i + 2 != end) throw ScriptError("'within' takes one bound and ends the wait");
        ParseBound(words[i + 1].text, line);
        waitEnd = i;
    }
    line.wait = registry.MakeWait(ArgsOf(words, begin, waitEnd));
}

ScriptLine ReadLine(const std::vector<Word>& words, const ScriptRegistry& registry) {
    ScriptLine line;
    // Returns words.size() when the keyword is absent, which serves both as "not found" and as the
    // end of a range.
    auto find = [&](const char* keyword, size_t from) {
        for (size_t i = from; i < words.size(); ++i)
            if (IsWord(words[i], keyword)) return i;
        return words.size();
    };
    // In "repeat click <Mouse>/leftButton until scene Town within 10s", 'until' is at 3: the
    // action takes words 1 and 2, and the wait takes 4 to 7, from which ReadWait splits off the
    // bound.
    if (IsWord(words[0], "repeat")) {
        line.repeat = true;
        const size_t until = find("until", 1);
        if (until == words.size()) throw ScriptError("a repeat line needs 'until <wait>'");
        if (until == 1) throw ScriptError("a repeat line needs an action before 'until'");
        if (find("then", 0) != words.size()) throw ScriptError("a repeat line takes no 'then'");
        line.action = registry.MakeAction(ArgsOf(words, 1, until));
        ReadWait(words, until + 1, words.size(), line, registry);
        return line;
    }
    if (find("until", 0) != words.size()) throw ScriptError("'until' belongs to a repeat line");
    const size_t then = find("then", 0);
    if (then == 0) throw ScriptError("a wait is missing before 'then'");
    // Without a 'then' the index equals words.size(), so the same call reads the whole line as a
    // wait and the action stays empty.
    ReadWait(words, 0, then, line, registry);
    if (then < words.size()) {
        if (then + 1 == words.size()) throw ScriptError("an action is missing after 'then'");
        if (find("then", then + 1) != words.size()) throw ScriptError("a line takes one 'then'");
        line.action = registry.MakeAction(ArgsOf(words, then + 1, words.size()));
    }
    return line;
}

} // namespace

// Skipped lines still count, so the numbers match what an editor shows. A '#' starts a comment
// only as the first character after the indentation; further along it belongs to a word.
Script ParseScript(const std::string& text, const std::string& file, const ScriptRegistry& registry) {
    Script script;
    script.file = file;
    std::istringstream lines(text);
    int32_t number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        // getline removes only the line feed, so a file with Windows line ends would leave a
        // carriage return in the text printed later.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        try {
            const std::vector<Word> words = SplitWords(raw);
            ScriptLine line = ReadLine(words, registry);
            line.number = number;
            line.text = raw.substr(first);
            script.lines.push_back(std::move(line));
        } catch (const ScriptError& e) {
            throw ScriptError(file + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return script;
}

Script LoadScript(const std::string& path, const ScriptRegistry& registry) {
    std::error_code error;
    // The error_code overloads report a file system failure as false instead of throwing, so it
    // too ends as a ScriptError with the path.
    if (!std::filesystem::exists(path, error)) throw ScriptError(path + ": no such script file");
    if (!std::filesystem::is_regular_file(path, error)) throw ScriptError(path + ": the script is not a file");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail state on `text`, so an
    // empty file lands in this branch as well. The peek below tells it from a file that did not
    // open or read.
    if (!in || !(text << in.rdbuf())) {
        // An empty file is a script without lines; a read failure is an error.
        if (in && in.peek() == std::ifstream::traits_type::eof()) return ParseScript("", path, registry);
        throw ScriptError(path + ": the script file cannot be read");
    }
    return ParseScript(text.str(), path, registry);
}

// ---------------------------------------------------------------------------
// Playing

ScriptPlayer::ScriptPlayer(Script script, std::ostream& out) : script_(std::move(script)), context_(out) {}

// Names the line at next_, so it may only be called while the script is unfinished and before the
// index moves on.
void ScriptPlayer::Fail(const std::string& what) const {
    const ScriptLine& line = script_.lines[next_];
    throw ScriptError(script_.file + ":" + std::to_string(line.number) + ": " + what + " [" + line.text + "]");
}

// Takes the marks that bounds and clock waits measure from. The flag keeps later frames from
// taking them again, which would restart the count and let a wait run forever.
void ScriptPlayer::BeginLine() {
    const ScriptLine& line = script_.lines[next_];
    context_.waitStartFrame_ = ScriptContext::frame();
    context_.waitStartTime_ = ScriptContext::time();
    context_.where_ = script_.file + ":" + std::to_string(line.number);
    lineBegun_ = true;
}

void ScriptPlayer::Advance() {
    // A line's failure, whatever it threw, is told with its file and line.
    auto guarded = [this](auto&& run) {
        // ScriptError is itself a std::exception, so it has to be caught first to keep its message
        // without the "failed: " prefix. Bound failures below call Fail() outside this wrapper and
        // so are not prefixed twice.
        try {
            run();
        } catch (const ScriptError& e) {
            Fail(e.what());
        } catch (const std::exception& e) {
            Fail(std::string("failed: ") + e.what());
        }
    };
    // Goes on to the next line as soon as one is done, and returns at the first wait that does not
    // hold.
    while (!finished()) {
        if (!lineBegun_) {
            BeginLine();
            // A repeat line is shown as it begins: what it repeats follows.
            if (script_.lines[next_].repeat) context_.Print("script " + context_.where() + ": " + script_.lines[next_].text);
        }
        const ScriptLine& line = script_.lines[next_];
        bool held = false;
        guarded([&] {
            // The check comes before the repeated action, so a repeat line whose wait already
            // holds never acts.
            held = line.wait.check(context_);
            if (!held && line.repeat && line.action) line.action(context_);
        });
        if (!held) {
            // Leaves before the bounds, so "frames 5000" is not cut off by the default of 3600
            // frames.
            if (line.wait.endsByItself) return;
            const int32_t frames = ScriptContext::frame() - context_.waitStartFrame_;
            const double seconds = ScriptContext::time() - context_.waitStartTime_;
            // Bounds are tested after the check, so a wait that comes true on the very frame its
            // bound is spent still succeeds. A bound in seconds also switches off the default
            // frame bound. The small tolerance covers frame times whose sum falls just short of a
            // round value.
            if (line.boundSeconds) {
                if (seconds >= *line.boundSeconds - 1e-5)
                    Fail("the wait did not end within " + std::to_string(*line.boundSeconds) + " s");
            } else {
                const int32_t bound = line.boundFrames.value_or(DefaultWaitBound);
                if (frames >= bound) Fail("the wait did not end within " + std::to_string(bound) + " frames");
            }
            return;
        }
        // Printed before the action runs, so whatever the action prints follows its line.
        if (!line.repeat) context_.Print("script " + context_.where() + ": " + line.text);
        if (!line.repeat && line.action) guarded([&] { line.action(context_); });
        // Moves on only after the action has returned; a failing action is therefore reported
        // under its own line.
        ++next_;
        lineBegun_ = false;
    }
}

// ---------------------------------------------------------------------------
// The standard kinds: the clock, scenes, the input devices

namespace {

// A control path as the input system writes them: "<Layout>/control[/part]".
std::string ControlPath(const ScriptArgs& args, size_t index) {
    const std::string& path = args.Word(index);
    // Checks only the shape, not whether the device or control exists. For "<Keyboard>/1" the
    // bracket closes at 9 and the slash is at 10. The length test on `close` comes before
    // path[close + 1] is read, and "<>" is refused for its empty layout.
    const size_t close = path.find('>');
    if (path.size() < 4 || path[0] != '<' || close == std::string::npos || close < 2 || close + 2 > path.size() ||
        path[close + 1] != '/')
        throw ScriptError(Usage(args) + " expects a control path such as <Keyboard>/1, not '" + path + "'");
    return path;
}

// An action on one control named by its path ("press <Keyboard>/1").
void AddControlAction(ScriptRegistry& registry, const std::string& keyword, void (*act)(const std::string& path)) {
    // The function pointer and the path are captured by value, since the action runs long after
    // this factory and its arguments are gone.
    registry.AddAction(keyword, keyword + " <control path>", [act](const ScriptArgs& args) {
        args.ExpectCount(1, 1);
        std::string path = ControlPath(args, 0);
        return ScriptAction([act, path](ScriptContext&) { act(path); });
    });
}

// Asked for when an action runs, not when the script is read, so a missing mouse is reported under
// the line that needed it.
std::shared_ptr<Engine::Mouse> RequireMouse() {
    std::shared_ptr<Engine::Mouse> mouse = Engine::Mouse::current();
    if (!mouse) throw ScriptError("there is no mouse to move");
    return mouse;
}

} // namespace

// Each kind has two stages: the outer function checks the words while the script is read, and the
// function it returns runs during play. Values pass between them by copy.
void RegisterBasicScript(ScriptRegistry& registry) {
    registry.AddWait("now", "now", [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        return ScriptWait{[](ScriptContext&) { return true; }, true};
    });
    registry.AddWait("frames", "frames <count>", [](const ScriptArgs& args) {
        args.ExpectCount(1, 1);
        const int32_t count = args.Int(0);
        if (count < 0) throw ScriptError(Usage(args) + " expects a count of 0 or more");
        // Begun at frame 10, "frames 3" holds at frame 13, and "frames 0" holds at once.
        return ScriptWait{[count](ScriptContext& c) { return ScriptContext::frame() - c.waitStartFrame() >= count; }, true};
    });
    registry.AddWait("seconds", "seconds <time>", [](const ScriptArgs& args) {
        args.ExpectCount(1, 1);
        const float seconds = args.Float(0);
        if (seconds < 0) throw ScriptError(Usage(args) + " expects a time of 0 or more");
        // As the engine's waits: summed frame times fall just short of round values.
        return ScriptWait{[seconds](ScriptContext& c) { return ScriptContext::time() - c.waitStartTime() >= seconds - 1e-5; },
                          true};
    });
    registry.AddWait("scene", "scene <name>", [](const ScriptArgs& args) {
        args.ExpectCount(1, 1);
        const Engine::String name(args.Word(0));
        return ScriptWait{[name](ScriptContext&) {
            // The name alone is not enough: the transition must have settled too. This wait does
            // not end by itself, so the default bound applies when the line sets none.
            return Engine::SceneManager::GetActiveScene().name() == name && Hunt::TransitionerSettled();
        }};
    });

    AddControlAction(registry, "press", [](const std::string& path) { Engine::InputTestHarness::Press(path); });
    AddControlAction(registry, "release", [](const std::string& path) { Engine::InputTestHarness::Release(path); });
    AddControlAction(registry, "click",
                     [](const std::string& path) { Engine::InputTestHarness::PressAndRelease(path); });
    // A person's tap on one key or one gamepad control: pressed and released between two frames.
    registry.AddAction("key", "key <key> (a keyboard key: enter, escape, downArrow, a, ...)", [](const ScriptArgs& args) {
        args.ExpectCount(1, 1);
        const std::string key = args.Word(0);
        return ScriptAction([key](ScriptContext&) {
            std::shared_ptr<Engine::Keyboard> keyboard = Engine::Keyboard::current();
            if (!keyboard) throw ScriptError("there is no keyboard to press " + key + " on");
            // The name is looked up during play, so a misspelt key passes reading and fails when
            // its line runs.
            Engine::KeyControl* control = keyboard->FindKey(key);
            if (!control) throw ScriptError("the keyboard has no key " + key);
            Engine::InputTestHarness::PressAndRelease(*control);
        });
    });
    registry.AddAction("pad", "pad <control> (a gamepad button: buttonSouth, start, dpad/down, ...)",
                       [](const ScriptArgs& args) {
                           args.ExpectCount(1, 1);
                           const std::string control = args.Word(0);
                           return ScriptAction([control](ScriptContext&) {
                               if (!Engine::Gamepad::current()) throw ScriptError("there is no gamepad to press " + control + " on");
                               Engine::InputTestHarness::PressAndRelease("<Gamepad>/" + control);
                           });
                       });
    registry.AddAction("set", "set <control path> <value>", [](const ScriptArgs& args) {
        args.ExpectCount(2, 2);
        std::string path = ControlPath(args, 0);
        const float value = args.Float(1);
        return ScriptAction([path, value](ScriptContext&) { Engine::InputTestHarness::Set(path, value); });
    });
    registry.AddAction("stick", "stick <control path> <x> <y>", [](const ScriptArgs& args) {
        args.ExpectCount(3, 3);
        std::string path = ControlPath(args, 0);
        const Engine::Vector2 value = args.Point(1);
        // "0.6 0.8" has length 1 and passes, with the tolerance absorbing float rounding; "1 1" is
        // about 1.41 long and is refused while the script is read.
        if (value.magnitude() > 1.0f + 1e-5f) throw ScriptError(Usage(args) + " expects a value no longer than 1");
        return ScriptAction([path, value](ScriptContext&) { Engine::InputTestHarness::Set(path, value); });
    });
    registry.AddAction("move", "move <x> <y> | move <point> [words...]", [&registry](const ScriptArgs& args) {
        // Resolved through the registry at reading time, which is why points registered after
        // 'move', such as 'screen' below, are still found.
        ScriptPoint point = registry.ReadPoint(args);
        return ScriptAction([point](ScriptContext& c) {
            // The target is worked out anew on each run, so a repeat line can follow a point that
            // moves.
            const Engine::Vector2 position = point(c);
            Engine::InputTestHarness::Move(*RequireMouse(), position);
        });
    });
    registry.AddPoint("screen", "screen <fx> <fy> (a fraction of the screen's width and height)",
                      [](const ScriptArgs& args) {
                          args.ExpectCount(2, 2);
                          const Engine::Vector2 fraction = args.Point(0);
                          // The screen size is read when the action runs: "screen 0.5 0.5" on a
                          // 1920 by 1080 screen gives 960, 540. Fractions outside 0 to 1 are not
                          // refused.
                          return ScriptPoint([fraction](ScriptContext&) {
                              return Engine::Vector2(fraction.x * static_cast<float>(Engine::Screen::width()),
                                                     fraction.y * static_cast<float>(Engine::Screen::height()));
                          });
                      });
}

} // namespace Runner
