// Callbacks that UI elements call back (clicks, value changes, link taps).
// Each belongs to a component and goes quiet once that component is destroyed,
// so a listener never runs on a dead object.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

template <class... Args>
class Listeners {
public:
    using Call = std::function<void(Args...)>;

    /// `owner` may be nullptr for a listener that lives as long as the element.
    uint64_t add(Component* owner, Call call) {
        const uint64_t id = next_++;
        entries_.push_back({id, Ref<Component>(owner), owner != nullptr, std::move(call)});
        return id;
    }
    void remove(uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

    /// Calls the listeners present now, in the order they were added; a listener may add or
    /// remove others (those take effect from the next call).
    void call(const Args&... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        const std::vector<Entry> now = entries_;
        for (const Entry& e : now)
            if (!e.owned || e.owner) e.call(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Ref<Component> owner;
        bool owned;
        Call call;
    };
    std::vector<Entry> entries_;
    uint64_t next_ = 1;
};

}  // namespace engine
