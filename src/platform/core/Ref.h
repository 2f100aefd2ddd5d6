// Ref<T>: a checked handle to a game object or component. It reads as empty
// once its target has been destroyed, so a stored reference never dangles:
//     if (LM) LM->LevelCompleteOn();
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    /// A reference to `target` if it is a T (dynamic check), else empty.
    template <class U>
    static Ref from(U* target) {
        return Ref(dynamic_cast<T*>(target));
    }

    T* get() const { return ptr_ != nullptr && detail::handle_generation(index_) == generation_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset(T* target = nullptr) {
        if (target && target->alive()) {
            ptr_ = target;
            index_ = target->handle_index();
            generation_ = target->handle_generation();
        } else {
            ptr_ = nullptr;
            index_ = 0;
            generation_ = 0;
        }
    }

    /// Two references are equal when they name the same live target (or both are empty).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
