#pragma once
// SceneData: the ordered list of objects a scene transition hands to the new
// scene. Objects are of any type: values (a SceneID), records held by
// shared_ptr, engine objects held by Ref. A SceneData never holds another:
// adding one adds its objects instead, in order. Empty entries (null pointers
// and references) are kept but never match a lookup.
//
//     auto data = std::make_shared<SceneData>(expedition, tracking);  // shared_ptrs
//     std::shared_ptr<TrackingData> t = data->GetData<std::shared_ptr<TrackingData>>();
//     SceneID from = data->GetData<SceneID>();                         // SceneID::None when absent
//
// GetData<T> returns the first entry that is a T: for shared_ptr<U> and
// Ref<U>, any entry whose object is a U or derives from it; for other types,
// an entry holding exactly that type. Otherwise T's default.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace DM {

class SceneData;

namespace Detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Engine::Ref<U>> : std::true_type {};
} // namespace Detail

class SceneData {
public:
    // One hand-over object.
    class Entry {
    public:
        // The value as given (the shared_ptr or Ref itself for objects).
        std::any value;
        // For shared_ptr entries: the object, and a function that throws it
        // as a pointer of its own type, so a lookup can catch it as any base.
        std::shared_ptr<void> object;
        void (*throwAsOwnType)(void*) = nullptr;
        // For Ref entries: the engine object.
        Engine::Ref<Engine::Object> engineObject;

        bool empty() const noexcept { return !value.has_value(); }
    };

    SceneData() = default;
    template <class... Args>
        requires(sizeof...(Args) > 0)
    explicit SceneData(Args&&... data) {
        (AddData(std::forward<Args>(data)), ...);
    }

    // Appends `obj`; a SceneData (or a pointer to one) adds its objects instead.
    template <class X>
    void AddData(X&& obj) {
        using D = std::remove_cvref_t<X>;
        if constexpr (std::is_base_of_v<SceneData, D>) {
            AddAll(obj);
        } else if constexpr (Detail::IsSharedPtr<D>::value) {
            using U = typename D::element_type;
            if constexpr (std::is_base_of_v<SceneData, U>) {
                if (obj) {
                    AddAll(*obj);
                    return;
                }
            }
            Entry entry;
            if (obj) {
                entry.value = D(obj);
                entry.object = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(obj));
                entry.throwAsOwnType = [](void* p) { throw static_cast<U*>(p); };
            }
            entries_.push_back(std::move(entry));
        } else if constexpr (Detail::IsRef<D>::value) {
            Entry entry;
            if (obj) {
                entry.value = D(obj);
                entry.engineObject = obj.template As<Engine::Object>();
            }
            entries_.push_back(std::move(entry));
        } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
            entries_.emplace_back();
        } else {
            Entry entry;
            entry.value = D(std::forward<X>(obj));
            entries_.push_back(std::move(entry));
        }
    }

    template <class T>
    T GetData() const {
        for (const Entry& entry : entries_) {
            if (entry.empty()) continue;
            if (const T* exact = std::any_cast<T>(&entry.value)) return *exact;
            if constexpr (Detail::IsSharedPtr<T>::value) {
                using U = typename T::element_type;
                if (entry.object && entry.throwAsOwnType) {
                    try {
                        entry.throwAsOwnType(entry.object.get());
                    } catch (U* match) {
                        return std::shared_ptr<U>(entry.object, match);
                    } catch (...) {
                    }
                }
            } else if constexpr (Detail::IsRef<T>::value) {
                using U = typename T::element_type;
                if (entry.engineObject) {
                    if (Engine::Ref<U> match = entry.engineObject.template As<U>()) return match;
                }
            }
        }
        return T{};
    }

    const std::vector<Entry>& entries() const noexcept { return entries_; }
    int32_t Count() const noexcept { return static_cast<int32_t>(entries_.size()); }

private:
    void AddAll(const SceneData& other) {
        if (&other == this) {
            const std::vector<Entry> copy = other.entries_;
            entries_.insert(entries_.end(), copy.begin(), copy.end());
            return;
        }
        entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    }

    std::vector<Entry> entries_;
};

} // namespace DM
