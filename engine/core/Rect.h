/*
 * Stores one corner and a size, and derives the edges, the centre and the far corner from them on
 * each read. The setters differ in what they hold still: x, y, position and center move the
 * rectangle at its present size, while the edge setters, and min and max built on them, stretch
 * it. The allowInverse tests also accept negative sizes, either by swapping the comparisons or by
 * reordering copies first.
 */
#pragma once
// An axis-aligned 2D rectangle given by position and size (the size may be
// negative). Contains includes the minimum edges and excludes the maximum ones.
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x_(x), y_(y), width_(width), height_(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : x_(position.x), y_(position.y), width_(size.x), height_(size.y) {}

    static constexpr Rect zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Crossed bounds are kept as a negative size: MinMaxRect(10, 0, 4, 5) gives x 10 and width -6.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float x() const { return x_; }
    void x(float v) { x_ = v; }
    float y() const { return y_; }
    void y(float v) { y_ = v; }
    float width() const { return width_; }
    void width(float v) { width_ = v; }
    float height() const { return height_; }
    void height(float v) { height_ = v; }

    Vector2 position() const { return {x_, y_}; }
    void position(Vector2 v) { x_ = v.x; y_ = v.y; }
    Vector2 size() const { return {width_, height_}; }
    void size(Vector2 v) { width_ = v.x; height_ = v.y; }
    Vector2 center() const { return {x_ + width_ / 2.0f, y_ + height_ / 2.0f}; }
    // Depends on the current size, so set the size first when changing both: centre 10 with width
    // 4 puts x at 8, and a later width of 6 shifts the centre to 11.
    void center(Vector2 v) { x_ = v.x - width_ / 2.0f; y_ = v.y - height_ / 2.0f; }
    Vector2 min() const { return {xMin(), yMin()}; }
    void min(Vector2 v) { xMin(v.x); yMin(v.y); }
    Vector2 max() const { return {xMax(), yMax()}; }
    void max(Vector2 v) { xMax(v.x); yMax(v.y); }

    // The min/max of the stored corners (not reordered for negative sizes).
    float xMin() const { return x_; }
    float yMin() const { return y_; }
    float xMax() const { return width_ + x_; }
    float yMax() const { return height_ + y_; }
    // Moving one edge keeps the opposite edge where it is.
    void xMin(float v) { float oldMax = xMax(); x_ = v; width_ = oldMax - x_; }
    // The old far edge must be read before y_ changes, because yMax is derived from y_: with y 10
    // and height 5, yMin(12) reads 15 and leaves height 3.
    void yMin(float v) { float oldMax = yMax(); y_ = v; height_ = oldMax - y_; }
    void xMax(float v) { width_ = v - x_; }
    void yMax(float v) { height_ = v - y_; }

    void Set(float x, float y, float width, float height) { x_ = x; y_ = y; width_ = width; height_ = height; }

    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    bool Contains(Vector3 point) const { return Contains(Vector2(point.x, point.y)); }
    // With allowInverse, a rectangle of negative size is taken as its mirror.
    bool Contains(Vector3 point, bool allowInverse) const {
        if (!allowInverse) return Contains(point);
        // With a negative width the stored corner is still the inclusive edge: x 10 and width -6
        // accept 4 < point.x <= 10.
        bool xAxis = (width_ < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                     (width_ >= 0.0f && point.x >= xMin() && point.x < xMax());
        bool yAxis = (height_ < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                     (height_ >= 0.0f && point.y >= yMin() && point.y < yMax());
        return xAxis && yAxis;
    }
    bool Overlaps(const Rect& other) const {
        // The comparisons are strict, so rectangles that merely share an edge do not overlap.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    bool Equals(const Rect& o) const { return *this == o; }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x_ == b.x_ && a.y_ == b.y_ && a.width_ == b.width_ && a.height_ == b.height_;
    }

private:
    // Works on a copy, so the caller's rectangle keeps its negative size. With x 10 and width -6,
    // xMin(4) leaves width 0, then xMax(10) makes it 6.
    static Rect OrderMinMax(Rect r) {
        if (r.xMin() > r.xMax()) {
            float t = r.xMin();
            r.xMin(r.xMax());
            r.xMax(t);
        }
        if (r.yMin() > r.yMax()) {
            float t = r.yMin();
            r.yMin(r.yMax());
            r.yMax(t);
        }
        return r;
    }

    float x_ = 0.0f;
    float y_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

} // namespace Engine
