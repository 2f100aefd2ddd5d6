#include "platform/core/Object.h"

#include <vector>

namespace engine {
namespace {

// The handle table lives on the main thread only, like the objects themselves.
struct HandleTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never used: a default Ref points there
    std::vector<uint32_t> free_slots;
    uint64_t next_instance_id = 1;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

}  // namespace

namespace detail {
uint32_t handle_generation(uint32_t index) {
    const auto& g = table().generations;
    return index < g.size() ? g[index] : 0;
}
}  // namespace detail

Object::Object() {
    HandleTable& t = table();
    if (!t.free_slots.empty()) {
        index_ = t.free_slots.back();
        t.free_slots.pop_back();
    } else {
        index_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    // Generations only grow, so a stale handle can never match a reused slot.
    static uint32_t next_generation = 1;
    generation_ = next_generation++;
    if (next_generation == 0) next_generation = 1;
    t.generations[index_] = generation_;
    instance_id_ = t.next_instance_id++;
}

Object::~Object() { release_handle(); }

bool Object::alive() const { return generation_ != 0 && detail::handle_generation(index_) == generation_; }

void Object::release_handle() {
    if (generation_ == 0) return;
    HandleTable& t = table();
    if (index_ < t.generations.size() && t.generations[index_] == generation_) {
        t.generations[index_] = 0;
        t.free_slots.push_back(index_);
    }
    generation_ = 0;
}

}  // namespace engine
