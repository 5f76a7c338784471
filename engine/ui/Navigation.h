/*
 * Keeps plain values behind getter and setter overloads that share one name. The setters store
 * what they are given; they neither check it nor tell an owner about it, so code that edits a copy
 * of a record has to hand the copy back before the change counts. The defaults are the member
 * initialisers at the end of each struct, and the static default functions just return a
 * default-constructed record.
 */
#pragma once
// The settings records of selectables:
//   Navigation        how keyboard and gamepad moves leave a selectable;
//   ColorBlock        the tints of the ColorTint transition;
//   AnimationTriggers the animator trigger names of the Animation transition.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

// A forward declaration is enough because the record holds selectables only through Ref.
class Selectable;

struct Navigation {
    ENGINE_TYPE(Navigation, void)
public:
    // Values as the engine numbers them (flags: Automatic = Horizontal | Vertical).
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    Mode mode() const noexcept { return m_Mode; }
    void mode(Mode value) noexcept { m_Mode = value; }
    // Horizontal and Vertical modes wrap around to the far side.
    bool wrapAround() const noexcept { return m_WrapAround; }
    void wrapAround(bool value) noexcept { m_WrapAround = value; }
    // The target getters return a reference into this record, so the result is valid only while
    // the record lives; copy the Ref when reading from a temporary.
    const Ref<Selectable>& selectOnUp() const noexcept { return m_SelectOnUp; }
    // Setting a target leaves m_Mode alone, so choosing Explicit is a separate step. Changing the
    // mode likewise keeps the four targets as they are.
    void selectOnUp(Ref<Selectable> value) { m_SelectOnUp = std::move(value); }
    const Ref<Selectable>& selectOnDown() const noexcept { return m_SelectOnDown; }
    void selectOnDown(Ref<Selectable> value) { m_SelectOnDown = std::move(value); }
    const Ref<Selectable>& selectOnLeft() const noexcept { return m_SelectOnLeft; }
    void selectOnLeft(Ref<Selectable> value) { m_SelectOnLeft = std::move(value); }
    const Ref<Selectable>& selectOnRight() const noexcept { return m_SelectOnRight; }
    void selectOnRight(Ref<Selectable> value) { m_SelectOnRight = std::move(value); }

    static Navigation defaultNavigation() { return Navigation(); }

    Mode m_Mode = Mode::Automatic;
    bool m_WrapAround = false;
    Ref<Selectable> m_SelectOnUp;
    Ref<Selectable> m_SelectOnDown;
    Ref<Selectable> m_SelectOnLeft;
    Ref<Selectable> m_SelectOnRight;
};

struct ColorBlock {
    ENGINE_TYPE(ColorBlock, void)
public:
    Color normalColor() const noexcept { return m_NormalColor; }
    void normalColor(Color value) noexcept { m_NormalColor = value; }
    Color highlightedColor() const noexcept { return m_HighlightedColor; }
    void highlightedColor(Color value) noexcept { m_HighlightedColor = value; }
    Color pressedColor() const noexcept { return m_PressedColor; }
    void pressedColor(Color value) noexcept { m_PressedColor = value; }
    Color selectedColor() const noexcept { return m_SelectedColor; }
    void selectedColor(Color value) noexcept { m_SelectedColor = value; }
    Color disabledColor() const noexcept { return m_DisabledColor; }
    void disabledColor(Color value) noexcept { m_DisabledColor = value; }
    float colorMultiplier() const noexcept { return m_ColorMultiplier; }
    // Stored as given, with no clamping, so a zero or negative multiplier reaches whoever reads
    // the record.
    void colorMultiplier(float value) noexcept { m_ColorMultiplier = value; }
    float fadeDuration() const noexcept { return m_FadeDuration; }
    void fadeDuration(float value) noexcept { m_FadeDuration = value; }

    static ColorBlock defaultColorBlock() { return ColorBlock(); }

    Color m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Equal to 245/255 per channel, a slight darkening of the white normal tint. The selected tint
    // starts out the same, so the two states look alike until one is changed.
    Color m_HighlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color m_PressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1.0f};
    Color m_SelectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    // The same grey as the pressed tint (200/255), told apart by its alpha of 128/255, about half.
    Color m_DisabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};
    float m_ColorMultiplier = 1.0f;
    float m_FadeDuration = 0.1f;
};

struct AnimationTriggers {
    ENGINE_TYPE(AnimationTriggers, void)
public:
    const String& normalTrigger() const noexcept { return m_NormalTrigger; }
    void normalTrigger(const String& value) { m_NormalTrigger = value; }
    const String& highlightedTrigger() const noexcept { return m_HighlightedTrigger; }
    void highlightedTrigger(const String& value) { m_HighlightedTrigger = value; }
    const String& pressedTrigger() const noexcept { return m_PressedTrigger; }
    void pressedTrigger(const String& value) { m_PressedTrigger = value; }
    const String& selectedTrigger() const noexcept { return m_SelectedTrigger; }
    void selectedTrigger(const String& value) { m_SelectedTrigger = value; }
    const String& disabledTrigger() const noexcept { return m_DisabledTrigger; }
    void disabledTrigger(const String& value) { m_DisabledTrigger = value; }

    // An animator whose triggers are named differently needs these replaced, since nothing here
    // maps one name to another.
    String m_NormalTrigger = "Normal";
    String m_HighlightedTrigger = "Highlighted";
    String m_PressedTrigger = "Pressed";
    String m_SelectedTrigger = "Selected";
    String m_DisabledTrigger = "Disabled";
};

} // namespace Engine
