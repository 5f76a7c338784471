#pragma once
// The runtime's Dictionary<TKey, TValue>, including its enumeration order.
//
// Entries live in one array in the order they were placed; removing an entry
// frees its slot onto a free list, and the next addition takes the slot freed
// most recently. Enumeration walks the array, so it yields insertion order
// until something is removed: add a, b, c, remove b, add d -> a, d, c.
// Every change (add, replace through the indexer, remove, clear) bumps a
// version; an enumerator that sees another version than the one it started
// with throws InvalidOperationException at its next step.
//
// Keys hash with Hash (std::hash by default: Engine::String by text, shared_ptr
// by identity). A null key (null String, null pointer) is an
// ArgumentNullException. The indexer reads (KeyNotFoundException when missing)
// or, assigned to, adds or replaces: `d[k] = v; V x = d[k];`.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/String.h"

namespace Engine {

template <class K, class V>
struct KeyValuePair {
    K Key;
    V Value;
};

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Whether a key is the runtime's null.
template <class K>
bool IsNullKey(const K& key) {
    if constexpr (std::is_same_v<K, String>) {
        return key.IsNull();
    } else if constexpr (std::is_pointer_v<K> || IsSharedPtr<K>::value) {
        return key == nullptr;
    } else {
        return false;
    }
}

// Bucket counts: primes, growing to at least twice the entries.
inline int NextPrime(int min) {
    auto isPrime = [](int n) {
        if (n < 2) return false;
        for (int d = 2; d * d <= n; ++d) {
            if (n % d == 0) return false;
        }
        return true;
    };
    int n = min < 3 ? 3 : min;
    while (!isPrime(n)) ++n;
    return n;
}

[[noreturn]] inline void ThrowCollectionModified() {
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

} // namespace detail

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class Dictionary {
    struct Entry {
        int next = -1;           // next entry in the bucket chain, or in the free list
        std::size_t hash = 0;
        bool used = false;
        std::optional<KeyValuePair<K, V>> pair;
    };

public:
    using value_type = KeyValuePair<K, V>;

    class Indexer;

    // Walks the entries in slot order; throws when the dictionary changed.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = KeyValuePair<K, V>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return *owner_->entries_[static_cast<std::size_t>(index_)].pair; }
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
        friend class Dictionary;
        const_iterator(const Dictionary* owner, int index) : owner_(owner), index_(index), version_(owner->version_) {}
        const Dictionary* owner_ = nullptr;
        int index_ = 0;
        uint64_t version_ = 0;
    };
    using iterator = const_iterator;

    // The live key or value collection (Keys / Values): enumerates in the
    // dictionary's order, with the same modification check.
    template <bool Keys>
    class View {
    public:
        using element = std::conditional_t<Keys, K, V>;
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = element;
            using difference_type = std::ptrdiff_t;
            using pointer = const element*;
            using reference = const element&;
            iterator() = default;
            explicit iterator(const_iterator it) : it_(it) {}
            reference operator*() const {
                if constexpr (Keys) {
                    return it_->Key;
                } else {
                    return it_->Value;
                }
            }
            pointer operator->() const { return &**this; }
            iterator& operator++() {
                ++it_;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++it_;
                return old;
            }
            bool operator==(const iterator& other) const { return it_ == other.it_; }

        private:
            const_iterator it_;
        };
        explicit View(const Dictionary* owner) : owner_(owner) {}
        iterator begin() const { return iterator(owner_->begin()); }
        iterator end() const { return iterator(owner_->end()); }
        int Count() const { return owner_->Count(); }
        std::vector<element> ToVector() const { return std::vector<element>(begin(), end()); }

    private:
        const Dictionary* owner_;
    };

    Dictionary() = default;
    Dictionary(std::initializer_list<KeyValuePair<K, V>> items) {
        for (const auto& item : items) Add(item.Key, item.Value);
    }
    // A copy adds the source's entries in its enumeration order (new
    // Dictionary(other)), so the copy has no free slots.
    Dictionary(const Dictionary& other) : hasher_(other.hasher_), equal_(other.equal_) {
        for (const auto& pair : other) Add(pair.Key, pair.Value);
    }
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            Dictionary copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(Dictionary&&) noexcept = default;

    int Count() const { return count_ - freeCount_; }

    // ArgumentException when the key is already present.
    void Add(const K& key, V value) {
        if (!Insert(key, std::move(value), false)) {
            throw ArgumentException("An item with the same key has already been added.");
        }
    }
    // False (and nothing changes) when the key is already present.
    bool TryAdd(const K& key, V value) { return Insert(key, std::move(value), false); }
    // Adds or replaces (the indexer's setter).
    void Set(const K& key, V value) { Insert(key, std::move(value), true); }

    bool ContainsKey(const K& key) const { return Find(key) >= 0; }
    bool ContainsValue(const V& value) const {
        for (const auto& pair : *this) {
            if (pair.Value == value) return true;
        }
        return false;
    }
    bool TryGetValue(const K& key, V& value) const {
        int i = Find(key);
        if (i < 0) return false;
        value = entries_[static_cast<std::size_t>(i)].pair->Value;
        return true;
    }
    V GetValueOrDefault(const K& key, V defaultValue = V()) const {
        int i = Find(key);
        return i < 0 ? std::move(defaultValue) : entries_[static_cast<std::size_t>(i)].pair->Value;
    }

    // The indexer's getter: KeyNotFoundException when the key is missing.
    const V& Get(const K& key) const {
        int i = Find(key);
        if (i < 0) throw KeyNotFoundException("The given key was not present in the dictionary.");
        return entries_[static_cast<std::size_t>(i)].pair->Value;
    }
    V& Get(const K& key) { return const_cast<V&>(std::as_const(*this).Get(key)); }
    const V& operator[](const K& key) const { return Get(key); }
    Indexer operator[](const K& key) { return Indexer(this, key); }

    bool Remove(const K& key) { return RemoveEntry(key, nullptr); }
    // Removes and hands out the value.
    bool Remove(const K& key, V& value) { return RemoveEntry(key, &value); }

    void Clear() {
        if (count_ == 0) return;
        for (int& b : buckets_) b = -1;
        for (auto& e : entries_) e = Entry();
        count_ = 0;
        freeList_ = -1;
        freeCount_ = 0;
        ++version_;
    }

    View<true> Keys() const { return View<true>(this); }
    View<false> Values() const { return View<false>(this); }

    const_iterator begin() const { return const_iterator(this, NextUsed(0)); }
    const_iterator end() const { return const_iterator(this, count_); }

    // The value behind an indexer expression, as assignable from code like
    // `d[k] = v`, `d[k] += 1`, `V x = d[k]`, `d[k]->Member()`.
    class Indexer {
    public:
        Indexer& operator=(V value) {
            owner_->Set(key_, std::move(value));
            return *this;
        }
        Indexer& operator=(const Indexer& other) { return *this = V(other.Get()); }
        V& Get() const { return owner_->Get(key_); }
        operator V&() const { return Get(); }
        decltype(auto) operator->() const {
            if constexpr (std::is_pointer_v<V> || detail::IsSharedPtr<V>::value) {
                return Get();
            } else {
                return &Get();
            }
        }
        template <class U>
        Indexer& operator+=(const U& u) {
            V v = Get();
            v += u;
            return *this = std::move(v);
        }
        template <class U>
        Indexer& operator-=(const U& u) {
            V v = Get();
            v -= u;
            return *this = std::move(v);
        }
        template <class U>
        friend bool operator==(const Indexer& a, const U& b) {
            return a.Get() == b;
        }

    private:
        friend class Dictionary;
        Indexer(Dictionary* owner, const K& key) : owner_(owner), key_(key) {}
        Dictionary* owner_;
        K key_;
    };

private:
    void RequireKey(const K& key) const {
        if (detail::IsNullKey(key)) throw ArgumentNullException("Value cannot be null. (Parameter 'key')");
    }

    bool RemoveEntry(const K& key, V* value) {
        RequireKey(key);
        if (buckets_.empty()) return false;
        std::size_t hash = hasher_(key);
        int& head = buckets_[hash % buckets_.size()];
        int last = -1;
        for (int i = head; i >= 0; last = i, i = entries_[static_cast<std::size_t>(i)].next) {
            Entry& e = entries_[static_cast<std::size_t>(i)];
            if (e.hash != hash || !equal_(e.pair->Key, key)) continue;
            if (last < 0) {
                head = e.next;
            } else {
                entries_[static_cast<std::size_t>(last)].next = e.next;
            }
            if (value) *value = std::move(e.pair->Value);
            e.pair.reset();
            e.used = false;
            e.next = freeList_;  // the freed slot heads the free list
            freeList_ = i;
            ++freeCount_;
            ++version_;
            return true;
        }
        return false;
    }

    int NextUsed(int from) const {
        while (from < count_ && !entries_[static_cast<std::size_t>(from)].used) ++from;
        return from;
    }

    int Find(const K& key) const {
        RequireKey(key);
        if (buckets_.empty()) return -1;
        std::size_t hash = hasher_(key);
        for (int i = buckets_[hash % buckets_.size()]; i >= 0; i = entries_[static_cast<std::size_t>(i)].next) {
            const Entry& e = entries_[static_cast<std::size_t>(i)];
            if (e.hash == hash && equal_(e.pair->Key, key)) return i;
        }
        return -1;
    }

    void Resize(int size) {
        entries_.resize(static_cast<std::size_t>(size));
        buckets_.assign(static_cast<std::size_t>(size), -1);
        for (int i = 0; i < count_; ++i) {
            Entry& e = entries_[static_cast<std::size_t>(i)];
            if (!e.used) continue;
            int& head = buckets_[e.hash % buckets_.size()];
            e.next = head;
            head = i;
        }
    }

    bool Insert(const K& key, V&& value, bool replace) {
        int existing = Find(key);
        if (existing >= 0) {
            if (!replace) return false;
            entries_[static_cast<std::size_t>(existing)].pair->Value = std::move(value);
            ++version_;
            return true;
        }
        int index;
        if (freeCount_ > 0) {
            // The most recently freed slot.
            index = freeList_;
            freeList_ = entries_[static_cast<std::size_t>(index)].next;
            --freeCount_;
        } else {
            if (count_ == static_cast<int>(entries_.size())) Resize(detail::NextPrime(count_ * 2));
            index = count_++;
        }
        std::size_t hash = hasher_(key);
        Entry& e = entries_[static_cast<std::size_t>(index)];
        e.hash = hash;
        e.used = true;
        e.pair.emplace(KeyValuePair<K, V>{key, std::move(value)});
        int& head = buckets_[hash % buckets_.size()];
        e.next = head;
        head = index;
        ++version_;
        return true;
    }

    // A deque keeps references to entries valid while the dictionary grows.
    std::deque<Entry> entries_;
    std::vector<int> buckets_;
    int count_ = 0;  // slots ever used (the enumeration's end)
    int freeList_ = -1;
    int freeCount_ = 0;
    uint64_t version_ = 0;
    [[no_unique_address]] Hash hasher_;
    [[no_unique_address]] KeyEqual equal_;
};

} // namespace Engine
