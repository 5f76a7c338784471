#pragma once
// The mouse cursor's visibility and lock state (kept, not shown).
namespace Engine {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static bool visible() { return visible_; }
    static void visible(bool value) { visible_ = value; }
    static CursorLockMode lockState() { return lockState_; }
    static void lockState(CursorLockMode value) { lockState_ = value; }
    static void Reset() {
        visible_ = true;
        lockState_ = CursorLockMode::None;
    }

private:
    static inline bool visible_ = true;
    static inline CursorLockMode lockState_ = CursorLockMode::None;
};

} // namespace Engine
