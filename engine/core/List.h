/*
 * Wraps a std::vector in int32_t indexes whose bounds failures throw the runtime's exceptions. Its
 * iterators hold the list's address, a position and the version seen at creation instead of a
 * vector iterator, so after a reallocation they can still reach the list and detect the change. A
 * range loop takes begin() and end() once, then compares and dereferences them on each pass, and
 * both operations test the version. Value searches go through one equality helper, while predicate
 * searches take the caller's function. The list must outlive and stay at the same address as its
 * iterators.
 */
#pragma once
// A checked list with the runtime list's API and its guard against structural
// changes during enumeration: every Add, Insert, Remove, Clear, Sort or Reverse
// bumps a version, and an enumerator that sees another version than the one it
// started with throws InvalidOperationException at its next step.
//
// Element writes through operator[] do not bump the version (a reference
// cannot tell a read from a write). Sort is stable: equal elements keep their
// order.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace detail {

// Needs an Equals callable on a const object with a result usable as a bool; a non-const Equals
// does not qualify and the type falls back to ==.
template <class T>
concept HasEquals = requires(const T& a, const T& b) {
    { a.Equals(b) } -> std::convertible_to<bool>;
};

// The runtime's default equality: Equals where the type has it (exact for
// vectors, whose == is approximate), else ==.
template <class T>
bool ElementEquals(const T& a, const T& b) {
    // The branch not taken is discarded at compile time, so a type with Equals needs no
    // operator==, and the reverse.
    if constexpr (HasEquals<T>)
        return a.Equals(b);
    else
        return a == b;
}

} // namespace detail

// Code added here that changes the structure of items_ must also bump version_, or running
// enumerations would go on over shifted elements unnoticed.
template <class T>
class List {
    // std::vector<bool> packs its elements into bits, so it has no T& for operator[] and the
    // iterators to return.
    static_assert(!std::is_same_v<T, bool>, "List<bool> is not supported; use List<uint8_t>");

public:
    using value_type = T;

    // One template serves both constnesses. Being random access, it works with standard
    // algorithms, but one that reorders elements through it only writes to references, so the
    // version stays the same.
    template <bool Const>
    class Iterator {
    public:
        using ListType = std::conditional_t<Const, const List, List>;
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        Iterator(ListType* list, std::ptrdiff_t index) : list_(list), index_(index), version_(list->version_) {}
        // Hands over the stored version instead of reading the list's current one; otherwise
        // converting an outdated iterator would make it pass the check again.
        operator Iterator<true>() const requires(!Const) { return Iterator<true>(list_, index_, version_); }

        // The version is tested before the bounds, so a list that shrank reports the modification
        // and not a finished enumeration. The returned reference is a plain one: a later Add that
        // reallocates leaves it dangling, with no check.
        reference operator*() const {
            Check();
            if (index_ < 0 || index_ >= static_cast<std::ptrdiff_t>(list_->items_.size()))
                throw InvalidOperationException("Enumeration has either not started or has already finished.");
            return list_->items_[static_cast<std::size_t>(index_)];
        }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }

        // Moving only changes a number and may leave the range in either direction; a changed list
        // or a bad position shows up at the next comparison or dereference.
        Iterator& operator++() { ++index_; return *this; }
        Iterator operator++(int) { Iterator t = *this; ++index_; return t; }
        Iterator& operator--() { --index_; return *this; }
        Iterator operator--(int) { Iterator t = *this; --index_; return t; }
        Iterator& operator+=(difference_type n) { index_ += n; return *this; }
        Iterator& operator-=(difference_type n) { index_ -= n; return *this; }
        friend Iterator operator+(Iterator it, difference_type n) { it.index_ += n; return it; }
        friend Iterator operator+(difference_type n, Iterator it) { it.index_ += n; return it; }
        friend Iterator operator-(Iterator it, difference_type n) { it.index_ -= n; return it; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            a.Check();
            return a.index_ - b.index_;
        }
        // Each comparison is an enumeration step: it fails once the list changed.
        friend bool operator==(const Iterator& a, const Iterator& b) {
            // Only positions are compared, so both iterators must come from the same list.
            a.Check();
            b.Check();
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const Iterator& a, const Iterator& b) {
            a.Check();
            b.Check();
            return a.index_ <=> b.index_;
        }

    private:
        friend class List;
        // Lets the mutable iterator's conversion call the private constructor below on the const
        // one.
        friend class Iterator<!Const>;
        Iterator(ListType* list, std::ptrdiff_t index, uint32_t version)
            : list_(list), index_(index), version_(version) {}
        // A default-constructed iterator has no list and passes, so two of them can be compared.
        void Check() const {
            if (list_ && list_->version_ != version_)
                throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
        }

        ListType* list_ = nullptr;
        std::ptrdiff_t index_ = 0;
        uint32_t version_ = 0;
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}
    template <std::input_iterator It>
    List(It first, It last) : items_(first, last) {}
    // Copies take the contents, not the version.
    List(const List& other) : items_(other.items_) {}
    // The new list starts at version 0. The source is bumped because its elements have left, which
    // stops enumerators still open on it.
    List(List&& other) noexcept : items_(std::move(other.items_)) { ++other.version_; }
    List& operator=(const List& other) {
        if (this != &other) {
            items_ = other.items_;
            // Bumped, not copied from the source: if both lists stood at version 3, copying would
            // leave 3 in place and an open enumerator here would miss the replacement.
            // Self-assignment skips this and keeps enumerators valid.
            ++version_;
        }
        return *this;
    }
    List& operator=(List&& other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            ++version_;
            ++other.version_;
        }
        return *this;
    }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }

    T& operator[](int32_t index) {
        CheckIndex(index);
        return items_[static_cast<std::size_t>(index)];
    }
    const T& operator[](int32_t index) const {
        CheckIndex(index);
        return items_[static_cast<std::size_t>(index)];
    }

    void Add(T item) {
        items_.push_back(std::move(item));
        ++version_;
    }
    template <class Range>
    void AddRange(const Range& range) {
        std::vector<T> copy(std::begin(range), std::end(range));  // the range may be this list
        for (auto& item : copy) items_.push_back(std::move(item));
        // One bump covers the whole range, and an empty range bumps too.
        ++version_;
    }
    // An index equal to Count() is allowed and appends. The item is taken by value, so passing an
    // element of this same list works even though the insertion shifts it.
    void Insert(int32_t index, T item) {
        if (index < 0 || index > Count())
            throw ArgumentOutOfRangeException(
                "Index must be within the bounds of the List. (Parameter 'index')");
        items_.insert(items_.begin() + index, std::move(item));
        ++version_;
    }
    // Removes the first equal element; false when there is none.
    bool Remove(const T& item) {
        // The item may refer to an element of this list, as it is not read again once the index is
        // known.
        int32_t index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        CheckIndex(index);
        items_.erase(items_.begin() + index);
        ++version_;
    }
    void RemoveRange(int32_t index, int32_t count) {
        if (index < 0 || count < 0)
            throw ArgumentOutOfRangeException("Non-negative number required.");
        // Subtracting avoids overflow: with Count() 5, index 4 and count INT32_MAX, 1 < INT32_MAX
        // throws, whereas index + count would overflow. Index 5 with count 0 passes.
        if (Count() - index < count)
            throw ArgumentException(
                "Offset and length were out of bounds for the array or count is greater than the number of "
                "elements from index to the end of the source collection.");
        // Nothing is removed, so open enumerators stay valid.
        if (count == 0) return;
        items_.erase(items_.begin() + index, items_.begin() + index + count);
        ++version_;
    }
    // Removes every element matching; returns how many.
    template <class Pred>
    int32_t RemoveAll(Pred match) {
        // Kept elements move to the front in their order: removing even numbers from 1, 2, 3, 4
        // puts 1, 3 first, and the tail of two is erased. With no match the version is left alone.
        auto it = std::stable_partition(items_.begin(), items_.end(), [&](const T& v) { return !match(v); });
        auto removed = static_cast<int32_t>(items_.end() - it);
        if (removed == 0) return 0;
        items_.erase(it, items_.end());
        ++version_;
        return removed;
    }
    void Clear() {
        items_.clear();
        ++version_;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int32_t IndexOf(const T& item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (detail::ElementEquals(items_[i], item)) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t LastIndexOf(const T& item) const {
        // The test comes before the decrement, so three elements are visited as 2, 1, 0 and an
        // empty list is never entered, although the index is unsigned.
        for (std::size_t i = items_.size(); i-- > 0;)
            if (detail::ElementEquals(items_[i], item)) return static_cast<int32_t>(i);
        return -1;
    }
    template <class Pred>
    int32_t FindIndex(Pred match) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (match(items_[i])) return static_cast<int32_t>(i);
        return -1;
    }
    // The first match, or a default value.
    template <class Pred>
    T Find(Pred match) const {
        for (const auto& v : items_)
            if (match(v)) return v;
        // A default value can also be a real match: searching ints for 0 gives 0 either way.
        // FindIndex or Exists tells the two apart.
        return T{};
    }
    template <class Pred>
    List FindAll(Pred match) const {
        List out;
        for (const auto& v : items_)
            if (match(v)) out.items_.push_back(v);
        return out;
    }
    template <class Pred>
    bool Exists(Pred match) const { return FindIndex(match) >= 0; }
    template <class Pred>
    bool TrueForAll(Pred match) const {
        for (const auto& v : items_)
            if (!match(v)) return false;
        // An empty list gives true.
        return true;
    }
    // Calls `action` on each element; throws if the action changes the list.
    template <class Fn>
    void ForEach(Fn action) {
        // Changes made by the action stay in the list; the exception only ends the loop.
        uint32_t version = version_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (version != version_) break;
            action(items_[i]);
        }
        // Tested again after the loop, since a change made on the last element, or a Clear that
        // ends the loop by size, never reaches the test inside.
        if (version != version_)
            throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
    }

    // Ascending by operator<.
    void Sort() { Sort([](const T& a, const T& b) { return a < b; }); }
    // `comparison` returns an int (negative, zero, positive) or a bool (a before b).
    template <class Cmp>
    void Sort(Cmp comparison) {
        using R = std::invoke_result_t<Cmp&, const T&, const T&>;
        // An int result needs the < 0 test: used directly as a bool, both -1 and 1 would mean "a
        // before b". A bool comparison must be strict, so equal elements give false.
        if constexpr (std::is_same_v<R, bool>)
            std::stable_sort(items_.begin(), items_.end(), comparison);
        else
            std::stable_sort(items_.begin(), items_.end(),
                             [&](const T& a, const T& b) { return comparison(a, b) < 0; });
        ++version_;
    }
    void Reverse() {
        std::reverse(items_.begin(), items_.end());
        ++version_;
    }

    List GetRange(int32_t index, int32_t count) const {
        if (index < 0 || count < 0) throw ArgumentOutOfRangeException("Non-negative number required.");
        if (Count() - index < count)
            throw ArgumentException(
                "Offset and length were out of bounds for the array or count is greater than the number of "
                "elements from index to the end of the source collection.");
        // The result owns copies, so later changes to either list do not affect the other.
        return List(std::vector<T>(items_.begin() + index, items_.begin() + index + count));
    }
    std::vector<T> ToArray() const { return items_; }
    // Read-only view of the elements (no enumeration check).
    const std::vector<T>& items() const { return items_; }
    uint32_t version() const { return version_; }

    iterator begin() { return iterator(this, 0); }
    // Size and version are fixed at the call. If a loop over three elements adds one during the
    // last pass, the closing comparison with this iterator throws instead of ending the loop.
    iterator end() { return iterator(this, static_cast<std::ptrdiff_t>(items_.size())); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, static_cast<std::ptrdiff_t>(items_.size())); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
    }

    std::vector<T> items_;
    // Only equality with a saved value has meaning. It is unsigned, so it wraps to 0 instead of
    // overflowing.
    uint32_t version_ = 0;
};

} // namespace Engine
