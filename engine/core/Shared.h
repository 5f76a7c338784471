#pragma once
// Base of every engine object and of every shared class with asynchronous members:
// a member coroutine keeps its object's memory alive until it ends, so such objects
// must be owned by a shared_ptr (create them with std::make_shared).
#include <memory>

namespace Engine {

class Shared : public std::enable_shared_from_this<Shared> {
public:
    virtual ~Shared() = default;

protected:
    Shared() = default;
    Shared(const Shared&) : std::enable_shared_from_this<Shared>() {}
    Shared& operator=(const Shared&) { return *this; }
};

// shared_ptr to a Shared-derived object from a plain pointer to it (throws
// std::bad_weak_ptr when no shared_ptr owns it).
template <class T>
std::shared_ptr<T> SharedFrom(T* self) {
    auto base = std::const_pointer_cast<Shared>(static_cast<const Shared*>(self)->shared_from_this());
    return std::static_pointer_cast<T>(base);
}

} // namespace Engine
