#pragma once
// The runtime's HashSet<T>, including its enumeration order: elements sit in
// slots in the order they were added; a removal frees its slot and the next
// addition takes the slot freed most recently; removing the last element resets
// the slots, so the set starts over in insertion order. Add (of a new element),
// Remove (of a present one) and Clear bump a version; an enumerator that sees
// another version throws InvalidOperationException at its next step. A null
// element is allowed, as in the runtime.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/core/Dictionary.h"

namespace Engine {

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class HashSet {
    struct Slot {
        int next = -1;
        std::size_t hash = 0;
        bool used = false;
        std::optional<T> value;
    };

public:
    using value_type = T;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return *owner_->slots_[static_cast<std::size_t>(index_)].value; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (version_ != owner_->version_) detail::ThrowCollectionModified();
            index_ = owner_->NextUsed(index_ + 1);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class HashSet;
        const_iterator(const HashSet* owner, int index) : owner_(owner), index_(index), version_(owner->version_) {}
        const HashSet* owner_ = nullptr;
        int index_ = 0;
        uint64_t version_ = 0;
    };
    using iterator = const_iterator;

    HashSet() = default;
    HashSet(std::initializer_list<T> items) {
        for (const auto& item : items) Add(item);
    }
    template <class InputIt>
    HashSet(InputIt first, InputIt last) {
        for (; first != last; ++first) Add(*first);
    }
    // A copy adds the source's elements in its enumeration order (new HashSet(other)).
    HashSet(const HashSet& other) : hasher_(other.hasher_), equal_(other.equal_) {
        for (const auto& item : other) Add(item);
    }
    HashSet& operator=(const HashSet& other) {
        if (this != &other) {
            HashSet copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    HashSet(HashSet&&) noexcept = default;
    HashSet& operator=(HashSet&&) noexcept = default;

    int Count() const { return count_; }

    // False when the element is already present.
    bool Add(const T& item) {
        std::size_t hash = hasher_(item);
        if (Find(item, hash) >= 0) return false;
        int index;
        if (freeList_ >= 0) {
            index = freeList_;
            freeList_ = slots_[static_cast<std::size_t>(index)].next;
        } else {
            if (lastIndex_ == static_cast<int>(slots_.size())) Resize(detail::NextPrime(lastIndex_ * 2));
            index = lastIndex_++;
        }
        Slot& s = slots_[static_cast<std::size_t>(index)];
        s.hash = hash;
        s.used = true;
        s.value.emplace(item);
        int& head = buckets_[hash % buckets_.size()];
        s.next = head;
        head = index;
        ++count_;
        ++version_;
        return true;
    }

    bool Contains(const T& item) const { return !buckets_.empty() && Find(item, hasher_(item)) >= 0; }

    bool Remove(const T& item) {
        if (buckets_.empty()) return false;
        std::size_t hash = hasher_(item);
        int& head = buckets_[hash % buckets_.size()];
        int last = -1;
        for (int i = head; i >= 0; last = i, i = slots_[static_cast<std::size_t>(i)].next) {
            Slot& s = slots_[static_cast<std::size_t>(i)];
            if (s.hash != hash || !equal_(*s.value, item)) continue;
            if (last < 0) {
                head = s.next;
            } else {
                slots_[static_cast<std::size_t>(last)].next = s.next;
            }
            s.value.reset();
            s.used = false;
            --count_;
            ++version_;
            if (count_ == 0) {
                lastIndex_ = 0;
                freeList_ = -1;
            } else {
                s.next = freeList_;
                freeList_ = i;
            }
            return true;
        }
        return false;
    }

    void Clear() {
        if (lastIndex_ == 0) return;
        for (int& b : buckets_) b = -1;
        for (auto& s : slots_) s = Slot();
        lastIndex_ = 0;
        count_ = 0;
        freeList_ = -1;
        ++version_;
    }

    // Removes every element the predicate accepts; returns how many.
    template <class Predicate>
    int RemoveWhere(Predicate match) {
        std::vector<T> doomed;
        for (const auto& item : *this) {
            if (match(item)) doomed.push_back(item);
        }
        for (const auto& item : doomed) Remove(item);
        return static_cast<int>(doomed.size());
    }
    template <class Range>
    void UnionWith(const Range& other) {
        for (const auto& item : other) Add(item);
    }
    template <class Range>
    void ExceptWith(const Range& other) {
        for (const auto& item : other) Remove(item);
    }

    const_iterator begin() const { return const_iterator(this, NextUsed(0)); }
    const_iterator end() const { return const_iterator(this, lastIndex_); }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

private:
    int NextUsed(int from) const {
        while (from < lastIndex_ && !slots_[static_cast<std::size_t>(from)].used) ++from;
        return from;
    }

    int Find(const T& item, std::size_t hash) const {
        if (buckets_.empty()) return -1;
        for (int i = buckets_[hash % buckets_.size()]; i >= 0; i = slots_[static_cast<std::size_t>(i)].next) {
            const Slot& s = slots_[static_cast<std::size_t>(i)];
            if (s.hash == hash && equal_(*s.value, item)) return i;
        }
        return -1;
    }

    void Resize(int size) {
        slots_.resize(static_cast<std::size_t>(size));
        buckets_.assign(static_cast<std::size_t>(size), -1);
        for (int i = 0; i < lastIndex_; ++i) {
            Slot& s = slots_[static_cast<std::size_t>(i)];
            if (!s.used) continue;
            int& head = buckets_[s.hash % buckets_.size()];
            s.next = head;
            head = i;
        }
    }

    // A deque keeps references to elements valid while the set grows.
    std::deque<Slot> slots_;
    std::vector<int> buckets_;
    int lastIndex_ = 0;  // slots ever used since the set was last empty
    int count_ = 0;
    int freeList_ = -1;
    uint64_t version_ = 0;
    [[no_unique_address]] Hash hasher_;
    [[no_unique_address]] Equal equal_;
};

} // namespace Engine
