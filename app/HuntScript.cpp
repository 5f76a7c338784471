/*
 * Adds the hunt's words to the script: waits, actions and points that read their arguments once
 * and return a function to run later against the live game. Running a wait or an action first
 * starts the HuntReporter kept in the script context, which from then on polls each frame and
 * prints what changed on the map, in the fight, on the results screen and in the saves. What an
 * action throws reaches the script as a ScriptError. The reporter must see the results screen
 * before the return home, since it takes the data for the "banked:" line from there.
 */
#include "app/HuntScript.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/FightPlayer.h"
#include "app/FightReport.h"
#include "app/HuntControls.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Shared.h"
#include "game/battle/fight/EndCondition.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"
#include "game/core/SceneData.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarSparkData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/SparkData.h"
#include "game/expedition/Beast.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionChoiceOptionView.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionObjectType.h"
#include "game/expedition/RegionViewController.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "game/scoring/ScoringScreenViewController.h"
#include "game/state/BattleEndData.h"
#include "game/state/DMSave.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"
#include "kelmo/localization/LocalizedText.h"

namespace Runner {
namespace {

using Engine::Ref;

std::string Coords(Engine::Vector3Int c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

// A spark type as the saves name it: its address without the spark prefix.
std::string SparkName(const Ref<DM::SparkData>& spark) {
    if (!spark) return "none";
    const std::string address = spark->address().str();
    const std::string prefix(DM::SaveSystem::SparkPrefix);
    if (address.empty()) return spark->name().str();
    // rfind from position 0 can match only at the start, so this is a prefix test. With the prefix
    // "A/", "A/Ember" gives "Ember" and "B/Ember" stays whole.
    return address.rfind(prefix, 0) == 0 ? address.substr(prefix.size()) : address;
}

// "Ember 1 spark 2 motes, ..." for every spark type the avatar holds.
std::string DescribeSparks(DM::AvatarSparkData& sparks) {
    std::string text;
    for (const auto& [spark, amounts] : sparks.GetAll()) {
        if (!amounts) continue;
        if (!text.empty()) text += ", ";
        text += SparkName(spark) + " " + std::to_string(amounts->sparks) + " sparks " + std::to_string(amounts->motes) +
                " motes";
    }
    return text.empty() ? "none" : text;
}

// Follows the hunt for the length of a run and prints its steps. It looks at
// the game after every frame (a player-loop hook) and subscribes to the
// scene objects' events as they appear.
class HuntReporter : public Engine::Shared {
public:
    ~HuntReporter() {
        // The hook's number stays -1 until Start adds it, so a reporter that was never started has
        // nothing to remove.
        if (hook_ >= 0) Engine::PlayerLoop::RemoveHook(hook_);
    }

    void Start(ScriptContext& context) {
        // Start runs again with each script line and each check of a wait; without this test every
        // call would add another hook.
        if (hook_ >= 0) return;
        context_ = &context;
        // The hook holds a weak reference. A strong one would keep the reporter alive through its
        // own hook, and the destructor that removes the hook would not run.
        std::weak_ptr<HuntReporter> weak = Engine::SharedFrom(this);
        hook_ = Engine::PlayerLoop::AddHook(Engine::PlayerLoopStep::LateUpdate, [weak] {
            if (auto self = weak.lock()) self->Poll();
        });
        // Polls at once, so that a map, fight or save already there is the starting point for
        // later comparisons.
        Poll();
    }

    void OnAvatarEnterCell() {
        Ref<DM::RegionViewController> map = map_;
        if (!map || !map->region()) return;
        const Engine::Vector3Int at = map->avatarCoords();
        std::string line = "avatar: step to " + Coords(at);
        // A full line reads like "avatar: step to (1, -2, 1), Type; beast at (0, 0, 0)"; a cell
        // without an object or a map without a beast drops its part.
        if (std::shared_ptr<DM::RegionCell> cell = map->region()->GetCell(at))
            if (const Ref<DM::RegionObject>& object = cell->regionObject())
                line += ", " + DM::ToString(object->type).str();
        if (map->beast()) line += "; beast at " + Coords(map->beast()->coords());
        Print(line);
    }
    void OnRoundStart() {
        // The count is raised by one for print, so 0 reads as "round 1"; OnFightEnd prints it as
        // it stands.
        if (fight_) Print("fight: round " + std::to_string(fight_->fullTurnCount() + 1));
    }
    void OnFightEnd(DM::EndCondition end) {
        if (fight_)
            Print(std::string("fight: ended, ") + EndConditionName(end) + " after " +
                  std::to_string(fight_->fullTurnCount()) + " rounds");
    }

private:
    void Print(const std::string& text) {
        if (context_) context_->Print(text);
    }

    void Poll() {
        WatchMap();
        WatchFight();
        WatchResults();
        WatchSaves();
    }

    void WatchMap() {
        Ref<DM::RegionViewController> map = Hunt::Map();
        if (map == map_) return;
        // The handler comes off the old controller before map_ moves on; afterwards there would be
        // no way to reach it.
        if (map_) map_->onAvatarEnterCell -= {this, &HuntReporter::OnAvatarEnterCell};
        // Null is stored too, so that coming back to the map counts as a change and is reported
        // and subscribed to again.
        map_ = map;
        if (!map_) return;
        map_->onAvatarEnterCell += {this, &HuntReporter::OnAvatarEnterCell};
        if (const std::shared_ptr<DM::ExpeditionData>& expedition = map_->expeditionData())
            Print("map: " + expedition->displayName().str());
    }

    void WatchFight() {
        Ref<DM::FightManager> fight =
            Hunt::ActiveScene() == DM::SceneID::Battle ? DM::FightManager::I() : Ref<DM::FightManager>();
        // The fight's script waits count its events from its start on; its account starts with it.
        if (fight && context_) Runner::WatchFight(*context_);
        // The handlers below are added once for each fight, because an unchanged fight ends the
        // call here.
        if (fight == fight_) return;
        fight_ = fight;
        if (!fight_) return;
        auto key = Engine::SharedFrom(this);
        fight_->onRoundStart->Add(DM::AsyncCallback<>::SyncHandler(key, &HuntReporter::OnRoundStart));
        fight_->onFightEnd->Add(DM::AsyncCallback<DM::EndCondition>::SyncHandler(key, &HuntReporter::OnFightEnd));
    }

    void WatchResults() {
        Ref<DM::ScoringScreenViewController> results = Hunt::Results();
        // A new or vanished screen resets both flags, but only a new one replaces battleEnd_. The
        // data has to outlast the screen, because it is needed once the home base is active.
        if (results != results_) {
            results_ = results;
            revealSeen_ = false;
            resultsShown_ = false;
            if (results_) {
                std::shared_ptr<DM::SceneData> data = results_->sceneData;
                battleEnd_ = data ? data->GetData<std::shared_ptr<DM::BattleEndData>>() : nullptr;
            }
        }
        if (results_) {
            // Before the reveal starts and after it ends, `running` is false alike. revealSeen_
            // tells the two apart, so the results aren't printed before their reveal has begun.
            const bool running = Hunt::RevealRunning();
            if (running && !revealSeen_) {
                revealSeen_ = true;
                Print("results: the reveal plays");
            }
            // Shown: the reveal ran and ended (played through or skipped). A skip
            // inside the reveal's first pause opens the return home while the
            // reveal still waits to close, and a return may leave before it does.
            const bool returnOpen = results_->returnHomeButton && results_->returnHomeButton->interactable();
            if (revealSeen_ && (!running || returnOpen) && !resultsShown_) {
                resultsShown_ = true;
                PrintResults();
            }
            // While the screen exists the code below isn't reached. Once it has gone, battleEnd_
            // is kept until the home base is active.
            return;
        }
        // Left the results: the motes were banked on the way home.
        if (battleEnd_ && Hunt::ActiveScene() == DM::SceneID::HomeBase) {
            std::string line = "banked:";
            int32_t total = 0;
            for (const auto& [spark, count] : battleEnd_->drops) {
                line += " " + SparkName(spark) + " +" + std::to_string(count);
                total += count;
            }
            if (total == 0) line += " no motes";
            std::shared_ptr<DM::AvatarData> avatar = DM::GlobalGameData::I()->avatarData();
            if (avatar) line += "; now " + DescribeSparks(*avatar->sparkData) + "; renown level " +
                                std::to_string(avatar->renownLevel) + " exp " + std::to_string(avatar->renownExp);
            Print(line);
            // Dropped once reported, or the line would be printed again each frame in the home
            // base.
            battleEnd_.reset();
        }
    }

    void PrintResults() {
        std::ostringstream line;
        line << "results: ";
        if (results_->titleText && results_->titleText->text) line << '"' << results_->titleText->text->text().str() << "\"";
        if (battleEnd_) line << ", " << EndConditionName(static_cast<DM::EndCondition>(battleEnd_->endCondition));
        // Only a win fills the renown panel; after a flight or a loss its counters keep their zeros.
        const bool won = battleEnd_ && static_cast<DM::EndCondition>(battleEnd_->endCondition) == DM::EndCondition::BeastDefeated;
        if (!won) {
            line << ", no renown";
        } else {
            // The line takes each counter that exists, but the summary below needs all three at
            // once. Amounts of 120, 3 and 45 give it "120 (level 3 exp 45)".
            if (results_->totalRenown) line << ", renown " << results_->totalRenown->amount();
            if (results_->renownLevel) line << ", level " << results_->renownLevel->amount();
            if (results_->renownExp) line << " exp " << results_->renownExp->amount();
            // The quiet run's summary names the renown too.
            if (context_ && results_->totalRenown && results_->renownLevel && results_->renownExp)
                context_->State<FightReport>().summary().renown =
                    std::to_string(results_->totalRenown->amount()) + " (level " +
                    std::to_string(results_->renownLevel->amount()) + " exp " +
                    std::to_string(results_->renownExp->amount()) + ")";
        }
        line << ", motes:";
        int32_t total = 0;
        if (battleEnd_)
            for (const auto& [spark, count] : battleEnd_->drops) {
                line << ' ' << SparkName(spark) << ' ' << count;
                total += count;
            }
        if (total == 0) line << " none";
        Print(line.str());
    }

    void WatchSaves() {
        std::shared_ptr<DM::DMSave> save = DM::SaveSystem::lastSave;
        if (save == lastSave_) return;
        // The old save is moved out before the new one takes its place, so that their counts can
        // be compared. A step from 4 to 5 is printed, while going back to a save with count 3
        // changes lastSave_ in silence.
        std::shared_ptr<DM::DMSave> previous = std::move(lastSave_);
        lastSave_ = save;
        // The first save met was loaded; an autosave succeeds the save before it.
        if (!save || !previous || save->metadata->saveCount <= previous->metadata->saveCount) return;
        std::ostringstream line;
        line << "autosave: " << save->metadata->saveId.str() << " (count " << save->metadata->saveCount << ", scene "
             << static_cast<int32_t>(save->state->scene) << ", renown level " << save->avatar->renownLevel << " exp "
             << save->avatar->renownExp << ", sparks";
        int32_t kinds = 0;
        for (const auto& record : save->materials->sparks) {
            if (!record) continue;
            line << ' ' << record->type.str() << ' ' << record->sparks << '/' << record->motes;
            ++kinds;
        }
        if (kinds == 0) line << " none";
        line << ')';
        Print(line.str());
    }

    // Not owned, and null until Start; Print does nothing without it.
    ScriptContext* context_ = nullptr;
    int32_t hook_ = -1;
    Ref<DM::RegionViewController> map_;
    Ref<DM::FightManager> fight_;
    Ref<DM::ScoringScreenViewController> results_;
    std::shared_ptr<DM::BattleEndData> battleEnd_;
    bool revealSeen_ = false;
    bool resultsShown_ = false;
    std::shared_ptr<DM::DMSave> lastSave_;
};

// from_chars has to succeed and use up the whole word: "12" and "-3" pass, while "", "+5", "12a"
// and values beyond int32_t fail.
bool IsNumber(const std::string& word) {
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && ptr == word.data() + word.size();
}

// The words of a line from `first` on, joined by blanks (a name with blanks).
std::string Rest(const ScriptArgs& args, size_t first) {
    std::string text;
    // With no word at `first` the result is empty, which "prompt" takes to mean any label.
    for (size_t i = first; i < args.Count(); ++i) text += (i == first ? "" : " ") + args.Word(i);
    return text;
}

// Every hunt line starts the report first.
void Report(ScriptContext& context) { context.State<HuntReporter>().Start(context); }

// A failed press is an error of the script line.
template <class F>
void Act(ScriptContext& context, F&& act) {
    Report(context);
    try {
        act();
    } catch (const ScriptError&) {
        // Passed on as it is; the handler below would build a new error from its text alone.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(e.what());
    }
}

template <class F>
ScriptWait Wait(F check) {
    return ScriptWait{[check](ScriptContext& c) {
        Report(c);
        return check(c);
    }};
}

// An action that prints its line ("tap: StartButton") and then presses.
template <class F>
ScriptAction Announced(std::string line, F press) {
    return [line, press](ScriptContext& c) {
        Act(c, [&] {
            // Printed before the press, so that a press that fails still leaves a line saying what
            // was tried.
            c.Print(line);
            press();
        });
    };
}

// A wait without words on a state of the game.
void AddStateWait(ScriptRegistry& registry, const std::string& keyword, bool (*holds)()) {
    registry.AddWait(keyword, keyword, [holds](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        return Wait([holds](ScriptContext&) { return holds(); });
    });
}

// A wait on a state of the object a name (of one or more words) stands for.
void AddNameWait(ScriptRegistry& registry, const std::string& keyword, bool (*holds)(const std::string&)) {
    registry.AddWait(keyword, keyword + " <name>", [holds](const ScriptArgs& args) {
        // More than one word is allowed because object names can hold blanks; Rest puts them
        // together again.
        args.ExpectCount(1, 64);
        const std::string name = Rest(args, 0);
        return Wait([holds, name](ScriptContext&) { return holds(name); });
    });
}

} // namespace

void RegisterHuntScript(ScriptRegistry& registry) {
    AddStateWait(registry, "map-ready", &Hunt::MapReady);
    registry.AddWait("prompt", "prompt [label]", [](const ScriptArgs& args) {
        args.ExpectCount(0, 64);
        const std::string label = Rest(args, 0);
        return Wait([label](ScriptContext& c) {
            const std::vector<std::string> labels = Hunt::ChoiceLabels();
            // Has to come before the label test: an empty label matches any prompt and would
            // otherwise end the wait with none open.
            if (labels.empty()) return false;
            const bool found = label.empty() || std::find(labels.begin(), labels.end(), label) != labels.end();
            if (found) c.Print("prompt: " + Hunt::JoinLabels(labels));
            return found;
        });
    });
    AddStateWait(registry, "settlement-window", &Hunt::SettlementWindowShown);
    AddNameWait(registry, "menu", &Hunt::MenuShown);
    AddNameWait(registry, "interactable", static_cast<bool (*)(const std::string&)>(&Hunt::IsInteractable));
    registry.AddWait("offer", "offer", [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        return Wait([](ScriptContext& c) {
            const auto panels = Hunt::OfferedPanels();
            if (panels.empty() || !Hunt::MenuShown("ExpeditionMenu")) return false;
            // Locked panels are passed over. Each of the others has to take a press now, so an
            // "expedition" line can follow as soon as the wait ends.
            for (const auto& panel : panels)
                if (!panel->locked() && !Hunt::IsInteractable(panel->button)) return false;
            const auto lines = Hunt::DescribeOffer();
            c.Print("offer: " + std::to_string(lines.size()) + " expeditions");
            // The printed numbers start at 1 and are the ones the "expedition" action takes.
            for (size_t i = 0; i < lines.size(); ++i) c.Print("offer " + std::to_string(i + 1) + ": " + lines[i]);
            return true;
        });
    });
    AddStateWait(registry, "reveal", &Hunt::RevealRunning);

    registry.AddAction("tap", "tap <name>", [](const ScriptArgs& args) {
        args.ExpectCount(1, 64);
        const std::string name = Rest(args, 0);
        return Announced("tap: " + name, [name] { Hunt::Press(name); });
    });
    registry.AddAction("expedition", "expedition <k> | expedition free", [](const ScriptArgs& args) {
        args.ExpectCount(1, 1);
        const bool free = args.Word(0) == "free";
        // 0 stands for "free". Since a written number below 1 is refused next, k == 0 further down
        // can only mean that no free expedition was found.
        const int32_t number = free ? 0 : args.Int(0);
        if (!free && number < 1) throw ScriptError("'expedition' expects a number from 1 or 'free'");
        return ScriptAction([free, number](ScriptContext& c) {
            Act(c, [&] {
                // Looked up when the action runs, because the offer may not be there yet while the
                // line is read.
                const int32_t k = free ? Hunt::FirstFreeExpedition() : number;
                if (k == 0) throw ScriptError("no free expedition is on offer");
                const auto lines = Hunt::DescribeOffer();
                // A number past the end prints nothing and goes on to ChooseExpedition, whose
                // error tells how many are on offer.
                if (k <= static_cast<int32_t>(lines.size()))
                    c.Print("expedition: chose " + std::to_string(k) + ", " + lines[static_cast<size_t>(k - 1)]);
                Hunt::ChooseExpedition(k);
            });
        });
    });
    registry.AddAction("option", "option <k> | option <label>", [](const ScriptArgs& args) {
        args.ExpectCount(1, 64);
        const std::string label = Rest(args, 0);
        // The whole text decides: "2" picks by position, "2 coins" by label.
        if (IsNumber(label)) {
            const int32_t k = args.Int(0);
            if (k < 1) throw ScriptError("'option' expects a number from 1");
            return Announced("option: " + std::to_string(k), [k] { Hunt::ChooseOption(k); });
        }
        return Announced("option: " + label, [label] { Hunt::ChooseOption(label); });
    });
    // The factory refers back to the registry that stores it, so the registry must stay at its
    // address for as long as lines are read.
    registry.AddAction("select", "select <x> <y> | select <point> [words...]", [&registry](const ScriptArgs& args) {
        ScriptPoint point = registry.ReadPoint(args);
        const std::string what = Rest(args, 0);
        return ScriptAction([point, what](ScriptContext& c) {
            Act(c, [&] {
                // The point is worked out as the action runs, so a beast or camera that moved
                // after the line was read is aimed at where it is now.
                const Engine::Vector2 at = point(c);
                std::ostringstream line;
                line << "select: " << what << " at (" << at.x << ", " << at.y << ")";
                c.Print(line.str());
                // Unlike Hunt::Press, this clicks the bare point without testing what lies there.
                Hunt::ClickAt(at);
            });
        });
    });

    registry.AddPoint("cell", "cell <x> <y> (the map cell (x, y, -x-y))", [](const ScriptArgs& args) {
        args.ExpectCount(2, 2);
        // The three coordinates of a cell add up to zero, so the third follows from the others:
        // "cell 2 -3" gives (2, -3, 1).
        const Engine::Vector3Int coords(args.Int(0), args.Int(1), -args.Int(0) - args.Int(1));
        return ScriptPoint([coords](ScriptContext& c) {
            Engine::Vector2 at;
            Act(c, [&] { at = Hunt::CellScreenPoint(coords); });
            return at;
        });
    });
    registry.AddPoint("beast", "beast (the map beast's cell)", [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        return ScriptPoint([](ScriptContext& c) {
            std::optional<Engine::Vector3Int> cell = Hunt::BeastCell();
            // Tested outside Act, since the error thrown here is already a ScriptError.
            if (!cell) throw ScriptError("there is no map beast to point at");
            Engine::Vector2 at;
            Act(c, [&] { at = Hunt::CellScreenPoint(*cell); });
            c.Print("beast: at " + Coords(*cell));
            return at;
        });
    });
}

} // namespace Runner
