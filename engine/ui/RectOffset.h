/*
 * Stores the insets as whole numbers and converts them to float only when they are applied to a
 * rectangle. Add and Remove use the same sums, so one undoes the other apart from float rounding.
 */
#pragma once
// RectOffset: four integer insets (left, right, top, bottom), the padding of
// layout groups.
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class RectOffset {
    ENGINE_TYPE(RectOffset, void)
public:
    RectOffset() = default;
    RectOffset(int32_t left, int32_t right, int32_t top, int32_t bottom)
        : m_Left(left), m_Right(right), m_Top(top), m_Bottom(bottom) {}

    int32_t left() const noexcept { return m_Left; }
    void left(int32_t v) noexcept { m_Left = v; }
    int32_t right() const noexcept { return m_Right; }
    void right(int32_t v) noexcept { m_Right = v; }
    int32_t top() const noexcept { return m_Top; }
    void top(int32_t v) noexcept { m_Top = v; }
    int32_t bottom() const noexcept { return m_Bottom; }
    void bottom(int32_t v) noexcept { m_Bottom = v; }
    int32_t horizontal() const noexcept { return m_Left + m_Right; }
    int32_t vertical() const noexcept { return m_Top + m_Bottom; }

    // `rect` grown (Add) or shrunk (Remove) by the offsets.
    Rect Add(const Rect& rect) const {
        // The origin is the lower-left corner, hence left and bottom here and not top. With left
        // 5, right 10, bottom 2 and top 3, (0, 0, 100, 50) becomes (-5, -2, 115, 55).
        return {rect.x() - static_cast<float>(m_Left), rect.y() - static_cast<float>(m_Bottom),
                rect.width() + static_cast<float>(horizontal()), rect.height() + static_cast<float>(vertical())};
    }
    Rect Remove(const Rect& rect) const {
        // The size is not clamped: insets wider than the rectangle give a negative width.
        return {rect.x() + static_cast<float>(m_Left), rect.y() + static_cast<float>(m_Bottom),
                rect.width() - static_cast<float>(horizontal()), rect.height() - static_cast<float>(vertical())};
    }

    friend bool operator==(const RectOffset&, const RectOffset&) = default;

    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;
};

} // namespace Engine
