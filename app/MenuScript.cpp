// The script kinds of the studio menus: what the keyboard and gamepad have
// selected, the alert menu's question and its answers, a setting as the
// settings hold it (and as what reads it got it), a settings slider's value,
// and the game quitting.
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HuntControls.h"
#include "app/Script.h"
#include "engine/audio/RuntimeManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundController.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/menus/AlertMenuView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/settings/SettingsController.h"
#include "kelmo/ui/KelmoCanvas.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/SliderToggleButton.h"
#include "kelmo/ui/ToggleButton.h"

namespace Runner {
namespace {

using Engine::Ref;

// Joins the words with single spaces, so a script line can give a label of several words without
// quotes: the words Play and Again become "Play Again". With no words the result is empty, which
// the alert wait below takes as any header.
std::string Rest(const ScriptArgs& args) {
    std::string text;
    for (size_t i = 0; i < args.Count(); ++i) text += (i == 0 ? "" : " ") + args.Word(i);
    return text;
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 0.5 prints as
// "0.5" and 1 as "1". It serves the transcript only; comparisons work on the floats themselves.
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// ---- the alert menu

struct Alert {
    std::string header, body;
    std::vector<Ref<Kelmo::ToggleButton>> options;
    // Runs parallel to options: labels[i] is the text of options[i]. The answer action finds a
    // label here and clicks the option at the same index, so both lists must grow together.
    std::vector<std::string> labels;
};

// The open alert whose every option takes a press; nothing while none is up.
std::optional<Alert> OpenAlert() {
    const Ref<Kelmo::KelmoToolbox> toolbox = Kelmo::KelmoToolbox::I;
    // The null checks come first because the waits may poll before the toolbox or its menu exists;
    // each such case counts as no alert.
    if (!toolbox || !toolbox->alertMenu || !Kelmo::AlertMenuController::isActive()) return std::nullopt;
    const Ref<Kelmo::AlertMenuView>& view = toolbox->alertMenu->view;
    if (!view || !view->isOpen() || !view->optionPool) return std::nullopt;
    Alert alert;
    alert.header = view->headerText ? view->headerText->text().str() : std::string();
    alert.body = view->bodyText ? view->bodyText->text().str() : std::string();
    const Engine::List<Ref<Kelmo::ToggleButton>> spawned = view->optionPool->GetAll<Kelmo::ToggleButton>();
    for (const Ref<Kelmo::ToggleButton>& option : spawned.items()) {
        // One option that does not take a press yet hides the whole alert, so a wait keeps polling
        // and an answer is never clicked on a half-ready menu.
        if (!Hunt::IsInteractable(Ref<Engine::Selectable>(option))) return std::nullopt;
        Ref<Engine::TMP_Text> text = option->GetComponentInChildren<Engine::TMP_Text>(true);
        alert.options.push_back(option);
        // An option without a text still gets an entry, an empty one, to keep the indexes of the
        // two lists in step.
        alert.labels.push_back(text ? text->text().str() : std::string());
    }
    // With no options spawned the loop above rejects nothing, so the empty case needs its own
    // test.
    if (alert.options.empty()) return std::nullopt;
    return alert;
}

// ---- settings

std::shared_ptr<Kelmo::SettingsState> Settings() {
    const Ref<Kelmo::KelmoToolbox> toolbox = Kelmo::KelmoToolbox::I;
    if (!toolbox || !toolbox->settings()) return nullptr;
    return toolbox->settings()->state();
}

// What reads the setting got it: the sound bus of a volume, the canvases of the UI scale.
std::string Reader(const std::string& key) {
    const std::string volume = "audio.busVolume";
    // Exactly one character may follow the prefix, and it is read as the bus number:
    // "audio.busVolume2" gives '2' - '0' = 2. A key with two characters there, such as
    // "audio.busVolume12", falls through to the empty result.
    if (key.rfind(volume, 0) == 0 && key.size() == volume.size() + 1) {
        const auto bus = static_cast<DM::SoundBus>(key.back() - '0');
        const Engine::String path = DM::SoundController::I().GetBusPath(bus);
        float level = 0.0f;
        Engine::RuntimeManager::GetBus(path).getVolume(level);
        return path.str() + " volume " + Number(level);
    }
    if (key == "graphics.uiScale") {
        std::string text = "UI scale " + Number(Kelmo::KelmoCanvas::scaleFactor());
        for (const Ref<Kelmo::KelmoCanvas>& canvas : Engine::Object::FindObjectsOfType<Kelmo::KelmoCanvas>())
            if (canvas->canvasScaler()) {
                // The first canvas found that has a scaler speaks for the others; canvases without
                // one are passed over.
                text += ", canvas scale " + Number(canvas->canvasScaler()->scaleFactor());
                break;
            }
        return text;
    }
    // Empty means no reader is known for the key, and the setting wait then leaves that part off
    // its line.
    return "";
}

// The setting holds `value` and its category is applied (not dirty).
bool SettingHolds(const std::string& key, float value) {
    std::shared_ptr<Kelmo::SettingsState> root = Settings();
    if (!root) return false;
    // The part before the first dot names the category: "audio.busVolume2" asks the state "audio"
    // whether it is dirty. A key without a dot has no category to ask and goes straight to the
    // value.
    const size_t dot = key.find('.');
    if (dot != std::string::npos) {
        std::shared_ptr<Kelmo::SerializableState> child = root->GetState(Engine::String(key.substr(0, dot)));
        if (!child || child->isDirty()) return false;
    }
    // The root is asked with the full key, category included; the child state above serves only
    // the dirty test.
    const Kelmo::StateValue held = root->GetValue(Engine::String(key));
    float number = 0.0f;
    if (held.kind() == Kelmo::StateValue::Kind::Float)
        number = held.asFloat();
    else if (held.kind() == Kelmo::StateValue::Kind::Int)
        number = static_cast<float>(held.asInt());
    else
        return false;
    // The tolerance absorbs float rounding: a held 0.70001 matches 0.7, while 0.7002 does not.
    // Whole-number settings come through the same test after conversion.
    return std::fabs(number - value) < 1e-4f;
}

} // namespace

// In each entry the outer lambda checks the line's words and the inner one holds its own copies of
// them. The inner lambda looks up game objects afresh at every call, so no reference to a menu or
// control outlives a frame.
void RegisterMenuScript(ScriptRegistry& registry) {
    registry.AddWait("selected", "selected <name or label> (the keyboard's and gamepad's selection)",
                     [](const ScriptArgs& args) {
                         args.ExpectCount(1, 64);
                         const std::string name = Rest(args);
                         return ScriptWait{[name](ScriptContext& c) {
                             Engine::EventSystem* events = Engine::EventSystem::current();
                             const Ref<Engine::GameObject> selected =
                                 events ? events->currentSelectedGameObject() : Ref<Engine::GameObject>();
                             if (!selected) return false;
                             const std::string own = selected->name().str();
                             Ref<Engine::TMP_Text> label = selected->GetComponentInChildren<Engine::TMP_Text>(true);
                             // Any of three matches will do: for "Yes", an object named "Yes", one
                             // named "Yes (Clone)", or one whose label reads "Yes".
                             if (own != name && own != name + " (Clone)" && !(label && label->text().str() == name))
                                 return false;
                             c.Print("selected: " + name);
                             return true;
                         }};
                     });
    // No word count is demanded here because the header is optional; when given, it must equal the
    // whole header text.
    registry.AddWait("alert", "alert [header]", [](const ScriptArgs& args) {
        const std::string header = Rest(args);
        return ScriptWait{[header](ScriptContext& c) {
            std::optional<Alert> alert = OpenAlert();
            if (!alert || (!header.empty() && alert->header != header)) return false;
            c.Print("alert: " + alert->header + " | " + alert->body + " [" + Hunt::JoinLabels(alert->labels) + "]");
            return true;
        }};
    });
    registry.AddAction("answer", "answer <label> (an option of the open alert)", [](const ScriptArgs& args) {
        args.ExpectCount(1, 64);
        const std::string label = Rest(args);
        return ScriptAction([label](ScriptContext& c) {
            std::optional<Alert> alert = OpenAlert();
            // An action does not poll: with no alert ready it fails at once, so a script should
            // have an alert wait before it.
            if (!alert) throw ScriptError("no alert is open to answer");
            for (size_t i = 0; i < alert->labels.size(); ++i)
                if (alert->labels[i] == label) {
                    c.Print("answer: " + label);
                    // Run catches only ScriptError around the script, so a failed click is
                    // rethrown as one to end the run with a message and an exit code.
                    try {
                        Hunt::Click(Ref<Engine::Selectable>(alert->options[i]), "option " + label);
                    } catch (const std::runtime_error& e) {
                        throw ScriptError(e.what());
                    }
                    // The first option with the label is the one clicked, even if another shares
                    // it; the error below is reached only when none matched.
                    return;
                }
            throw ScriptError("the alert has no option " + label + " (it offers: " + Hunt::JoinLabels(alert->labels) + ")");
        });
    });
    registry.AddWait("setting", "setting <key> <value> (held and applied)", [](const ScriptArgs& args) {
        args.ExpectCount(2, 2);
        const std::string key = args.Word(0);
        const float value = args.Float(1);
        return ScriptWait{[key, value](ScriptContext& c) {
            if (!SettingHolds(key, value)) return false;
            // What the reader got is printed for the transcript and does not decide the wait,
            // which SettingHolds alone has settled.
            const std::string reader = Reader(key);
            c.Print("setting: " + key + " = " + Number(value) + (reader.empty() ? "" : "; " + reader));
            return true;
        }};
    });
    registry.AddWait("menu-closed", "menu-closed <name> (no menu of that name is up, opening or closing)",
                     [](const ScriptArgs& args) {
                         args.ExpectCount(1, 64);
                         const std::string name = Rest(args);
                         return ScriptWait{[name](ScriptContext& c) {
                             for (const Ref<Kelmo::OpenCloseView>& view :
                                  Engine::Object::FindObjectsOfType<Kelmo::OpenCloseView>()) {
                                 const std::string n = view->gameObject()->name().str();
                                 // A view that still exists but is inactive counts as closed. A
                                 // name that no view bears passes at once, so a misspelt name is
                                 // not noticed here.
                                 if ((n == name || n == name + " (Clone)") && view->gameObject()->activeInHierarchy())
                                     return false;
                             }
                             c.Print("menu closed: " + name);
                             return true;
                         }};
                     });
    registry.AddWait("slider", "slider <name> <value> (a settings slider shows the value)", [](const ScriptArgs& args) {
        args.ExpectCount(2, 2);
        const std::string name = args.Word(0);
        const float value = args.Float(1);
        return ScriptWait{[name, value](ScriptContext& c) {
            for (const Ref<Kelmo::SliderToggleButton>& slider :
                 Engine::Object::FindObjectsOfType<Kelmo::SliderToggleButton>()) {
                // The name is one word and must match exactly, with no clone suffix allowed. A
                // mismatch moves on to the next slider, so several of the same name are each
                // tried.
                if (slider->gameObject()->name().str() != name || std::fabs(slider->value() - value) >= 1e-4f) continue;
                c.Print("slider: " + name + " " + Number(value));
                return true;
            }
            return false;
        }};
    });
    registry.AddWait("game-quit", "game-quit (the game asked to quit)", [](const ScriptArgs& args) {
        args.ExpectCount(0, 0);
        // Prints nothing itself, since Run writes its own line when the game quits.
        return ScriptWait{[](ScriptContext&) { return Engine::Application::quitRequested(); }};
    });
}

} // namespace Runner
