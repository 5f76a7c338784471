#pragma once
// ResourceCollection<T>: a list of items, optionally capped, spent like a
// resource: items leave one at a time by the spend method (oldest, newest or
// random), with a plain callback for every change. The cap is advisory: adding
// to a full collection raises onPushMax and still adds.
//
// Items take part through IResourceObject<T> (told when they join and leave).
// Callbacks run synchronously, in the orders given at each operation.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "kelmo/helpers/KeExtensions.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

template <class T>
class ResourceCollection;

// The interface of collected items.
template <class T>
class IResourceObject {
public:
    virtual ~IResourceObject() = default;
    // After the item was appended to the collection.
    virtual void OnAddedTo(ResourceCollection<T>& collection) = 0;
    // After the item was taken out of the collection.
    virtual void OnRemovedFrom(ResourceCollection<T>& collection) = 0;
};

// Which item a spend takes.
enum class SpendMethod : int32_t {
    First = 0,   // the oldest
    Last = 1,    // the newest
    Random = 2,  // a uniformly random one (the engine's generator)
};

template <class T>
class ResourceCollection {
    static_assert(std::is_base_of_v<IResourceObject<T>, T>, "Collected items implement IResourceObject<T>.");

public:
    using Item = std::shared_ptr<T>;
    using Items = Engine::List<Item>;

    // The collection is a new list copied from the initial items, or empty for
    // none (nullptr). No callback is raised.
    ResourceCollection(std::shared_ptr<void> owner, std::nullptr_t, SpendMethod spendMethod, int32_t max)
        : spendMethod_(spendMethod), max_(max), owner_(owner) {}
    template <std::ranges::input_range R>
        requires std::convertible_to<std::ranges::range_value_t<R>, Item>
    ResourceCollection(std::shared_ptr<void> owner, const R& items, SpendMethod spendMethod, int32_t max)
        : spendMethod_(spendMethod), max_(max), owner_(owner) {
        for (const auto& item : items) collection_.Add(item);
    }
    // One object shared by reference: a copy would duplicate its subscriptions.
    ResourceCollection(const ResourceCollection&) = delete;
    ResourceCollection& operator=(const ResourceCollection&) = delete;

    // An item was added to an empty collection.
    Engine::Action<> onGainFromZero;
    Engine::Action<Item> onAdd;
    Engine::Action<Item> onRemove;
    // A removal left the collection empty.
    Engine::Action<> onBecomeZero;
    // An item was added or removed, or the maximum was set.
    Engine::Action<> onChange;
    Engine::Action<> onMaxChange;
    // An item was added while the collection was full.
    Engine::Action<> onPushMax;
    Engine::Action<> onShuffle;

    // The items, oldest first.
    Items& collection() { return collection_; }
    const Items& collection() const { return collection_; }
    void collection(Items value) { collection_ = std::move(value); }
    SpendMethod spendMethod() const { return spendMethod_; }
    void spendMethod(SpendMethod value) { spendMethod_ = value; }
    // Negative: no maximum.
    int32_t max() const { return max_; }
    void max(int32_t value) { max_ = value; }
    // Kept for the users; weakly held, so an owner holding its collection is no cycle.
    std::shared_ptr<void> owner() const { return owner_.lock(); }
    void owner(std::shared_ptr<void> value) { owner_ = value; }

    int32_t amount() const { return collection_.Count(); }
    bool hasMax() const { return max_ >= 0; }

    // Appends the item (also past the maximum). A null item is appended, then
    // fails with NullReferenceException when it is told.
    void Add(Item item) {
        if (hasMax() && amount() == max_) onPushMax();
        const int32_t before = amount();
        collection_.Add(item);
        Told(item).OnAddedTo(*this);
        if (before == 0) onGainFromZero();
        onAdd(item);
        onChange();
    }
    // Each item in order.
    template <std::ranges::input_range R>
        requires std::convertible_to<std::ranges::range_value_t<R>, Item>
    void Add(const R& items) {
        for (const auto& item : items) Add(Item(item));
    }

    // Takes out the item's first occurrence (whether or not it was there),
    // tells it and raises the removal callbacks; returns the item.
    Item Remove(Item item) {
        collection_.Remove(item);
        Told(item).OnRemovedFrom(*this);
        onRemove(item);
        onChange();
        if (amount() == 0) onBecomeZero();
        return item;
    }
    // Spends one item; an empty collection throws ArgumentOutOfRangeException.
    Item Remove() { return Spend(1)[0]; }

    // Up to `count` items by the spend method, each removed with its callbacks;
    // the spent items in spend order. An unknown spend method spends nothing.
    Items Spend(int32_t count) {
        if (count > amount()) count = amount();
        Items spent;
        for (int32_t i = 0; i < count; ++i) {
            if (amount() == 0) break;
            Item item;
            switch (spendMethod_) {
            case SpendMethod::First: item = collection_[0]; break;
            case SpendMethod::Last: item = collection_[amount() - 1]; break;
            case SpendMethod::Random: item = Kelmo::ZeRere::PickRandom(collection_); break;
            default: return spent;
            }
            Remove(item);
            spent.Add(item);
        }
        return spent;
    }
    void SpendAll() { Spend(amount()); }
    void RemoveAll() { SpendAll(); }

    // Items beyond a lowered maximum stay.
    void SetMax(int32_t newMax) {
        max_ = newMax;
        onMaxChange();
        onChange();
    }
    void Shuffle() {
        Kelmo::KeExtensions::Shuffle(collection_);
        onShuffle();
    }
    bool CanAfford(int32_t count) const { return amount() >= count; }
    bool Contains(const Item& item) const { return collection_.Contains(item); }

private:
    static T& Told(const Item& item) {
        if (!item) throw Engine::NullReferenceException("A collection item is null.");
        return *item;
    }

    Items collection_;
    SpendMethod spendMethod_ = SpendMethod::First;
    int32_t max_ = -1;
    std::weak_ptr<void> owner_;
};

} // namespace DM
