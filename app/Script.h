#pragma once
// The runner's input scripts: a text file of lines, each of which waits for a
// game state and then acts, read once and played between frames.
//
//   # a comment; blank lines are skipped
//   <wait> [words...] [within <bound>] [then <action> [words...]]
//   repeat <action> [words...] until <wait> [words...] [within <bound>]
//
// A wait is checked at once and then once after every frame until it holds;
// a bound is a number of frames ("600") or of seconds on the virtual clock
// ("10s"), counted from the moment the line's wait began; a wait still not
// met when its bound is spent is an error. A repeat line runs its action once
// after every frame (the first time at once) until its wait holds. Words are
// split at blanks; "double quotes" keep blanks (and the words then, until and
// within) inside one word. Every error names the file and the line.
//
// Waits and actions are keywords registered with a ScriptRegistry together
// with their argument parsing: the factory reads the words when the script is
// read (a bad argument is a read error naming the line) and returns what runs
// while playing. The runner's own kinds (clock waits, the fight's waits, the
// input device actions, the automatic fight player) come with
// ScriptRegistry::Standard(); other parts of the runner add theirs there.
#include <any>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"

namespace Runner {

// A script that cannot be read or played. The message names file and line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words that follow a keyword on a line.
class ScriptArgs {
public:
    ScriptArgs(std::string keyword, std::vector<std::string> words) : keyword_(std::move(keyword)), words_(std::move(words)) {}

    const std::string& keyword() const noexcept { return keyword_; }
    const std::vector<std::string>& words() const noexcept { return words_; }
    size_t Count() const noexcept { return words_.size(); }

    // Each throws a ScriptError saying what the keyword expects.
    void ExpectCount(size_t min, size_t max) const;
    const std::string& Word(size_t index) const;
    int32_t Int(size_t index) const;
    float Float(size_t index) const;
    // Words index and index + 1 as x and y.
    Engine::Vector2 Point(size_t index) const;

private:
    std::string keyword_;
    std::vector<std::string> words_;
};

// What the running script sees: where to print, the clock, and state kept for
// the length of one run (one object per type, made on first use, so actions
// of several lines can share, e.g., the automatic player).
class ScriptContext {
public:
    explicit ScriptContext(std::ostream& out) : out_(&out) {}

    std::ostream& out() const noexcept { return *out_; }
    // Prints one line "[frame N] text".
    void Print(const std::string& text) const;
    static int32_t frame();
    static double time();
    // Where the current line's wait began.
    int32_t waitStartFrame() const noexcept { return waitStartFrame_; }
    double waitStartTime() const noexcept { return waitStartTime_; }
    // "file:line" of the line being played.
    const std::string& where() const noexcept { return where_; }

    template <class T>
    T& State() {
        std::any& slot = state_[std::type_index(typeid(T))];
        if (!slot.has_value()) slot = std::make_shared<T>();
        return *std::any_cast<std::shared_ptr<T>&>(slot);
    }

private:
    friend class ScriptPlayer;
    std::ostream* out_;
    int32_t waitStartFrame_ = 0;
    double waitStartTime_ = 0;
    std::string where_;
    std::map<std::type_index, std::any> state_;
};

// A wait read from a line: the check runs once per frame.
struct ScriptWait {
    std::function<bool(ScriptContext&)> check;
    // A clock wait ends by itself: its bound is never applied.
    bool endsByItself = false;
};
// An action read from a line: runs once (each frame in a repeat line).
using ScriptAction = std::function<void(ScriptContext&)>;
// A screen position resolved when the action runs (a pointer target).
using ScriptPoint = std::function<Engine::Vector2(ScriptContext&)>;

// Factories may keep a reference to their registry (to read nested words
// while the script is read), so a registry stays where it was made.
class ScriptRegistry {
public:
    ScriptRegistry() = default;
    ScriptRegistry(const ScriptRegistry&) = delete;
    ScriptRegistry& operator=(const ScriptRegistry&) = delete;

    using WaitFactory = std::function<ScriptWait(const ScriptArgs&)>;
    using ActionFactory = std::function<ScriptAction(const ScriptArgs&)>;
    using PointFactory = std::function<ScriptPoint(const ScriptArgs&)>;

    // `usage` is the keyword's words as shown in errors ("scene <name>").
    // A keyword registered twice is an error (std::logic_error).
    void AddWait(const std::string& keyword, const std::string& usage, WaitFactory factory);
    void AddAction(const std::string& keyword, const std::string& usage, ActionFactory factory);
    // A named pointer target, usable where an action takes a position
    // ("move <x> <y>" or "move <point> [words...]").
    void AddPoint(const std::string& keyword, const std::string& usage, PointFactory factory);

    // Factories; throw ScriptError for an unknown keyword or bad words.
    ScriptWait MakeWait(const ScriptArgs& args) const;
    ScriptAction MakeAction(const ScriptArgs& args) const;
    ScriptPoint MakePoint(const ScriptArgs& args) const;
    bool HasPoint(const std::string& keyword) const { return points_.count(keyword) != 0; }
    // The words of an action that takes a position: "<x> <y>" or a point
    // keyword with its words. The registry must be complete by then (it is
    // when a script is read), so a keyword is told from a pair of numbers.
    ScriptPoint ReadPoint(const ScriptArgs& args) const;

    // Every registered kind with its usage, for the documentation and errors.
    std::string Describe() const;

    // The runner's registry: the standard kinds and those other parts add.
    static const ScriptRegistry& Standard();

private:
    template <class F>
    struct Entry {
        std::string usage;
        F factory;
    };
    std::map<std::string, Entry<WaitFactory>> waits_;
    std::map<std::string, Entry<ActionFactory>> actions_;
    std::map<std::string, Entry<PointFactory>> points_;
};

// Registration hooks called by ScriptRegistry::Standard(). The clock waits and
// input device actions are in Script.cpp, the fight's in FightPlayer.cpp, the
// menus' in MenuScript.cpp.
// The hunt declares `void RegisterHuntScript(ScriptRegistry&)` in
// app/HuntScript.h; when that header exists the standard registry calls it.
void RegisterBasicScript(ScriptRegistry& registry);
void RegisterFightScript(ScriptRegistry& registry);
// The studio menus' kinds (app/MenuScript.cpp): selection, alerts, settings, quitting.
void RegisterMenuScript(ScriptRegistry& registry);

// Frames a wait may take when its line sets no bound: one minute of virtual time.
inline constexpr int32_t DefaultWaitBound = 3600;

// One line as read.
struct ScriptLine {
    int32_t number = 0;
    std::string text;
    bool repeat = false;
    ScriptWait wait;
    ScriptAction action;  // may be empty: the line only waits
    std::optional<int32_t> boundFrames;
    std::optional<double> boundSeconds;
};

struct Script {
    std::string file;
    std::vector<ScriptLine> lines;
};

// Reads a script; a line that cannot be read is a ScriptError "file:line: ...".
Script ParseScript(const std::string& text, const std::string& file, const ScriptRegistry& registry);
// Reads a script file; an unreadable file is a ScriptError naming it.
Script LoadScript(const std::string& path, const ScriptRegistry& registry);

// Plays a script between frames: call Advance() once before the first frame
// and after every frame. Lines whose waits already hold run in the same call.
class ScriptPlayer {
public:
    ScriptPlayer(Script script, std::ostream& out);

    // Runs what is due. Throws a ScriptError "file:line: ..." when a wait's
    // bound is spent or an action fails.
    void Advance();
    bool finished() const noexcept { return next_ >= script_.lines.size(); }
    // The index of the line being played (lines.size() once finished).
    size_t position() const noexcept { return next_; }
    ScriptContext& context() noexcept { return context_; }
    const Script& script() const noexcept { return script_; }

private:
    void BeginLine();
    [[noreturn]] void Fail(const std::string& what) const;

    Script script_;
    ScriptContext context_;
    size_t next_ = 0;
    bool lineBegun_ = false;
};

} // namespace Runner
