// The parent chains of a scene or prefab plan: no loops, only roots kept across scenes,
// and a prefab has exactly one root.
#include <string>
#include <vector>

#include "platform/core/SceneReading.h"

namespace engine::scene {

// Checks the parent links of a finished plan and, for a prefab, records its single root. It first
// maps each planned object back to the entry it came from, so that an error can name that entry's
// place. Then it walks the parent chains to find loops, and after that looks at roots and
// keep_across_scenes. The first problem ends the check through place.fail. Parents must already be
// final indices into plan.objects, or negative for none.
void check_hierarchy(ScenePlan& plan, const std::vector<Entry>& entries, bool is_prefab, Place& place) {
    const size_t n = plan.objects.size();
    // Which entry each planned object came from, for the place of an error.
    std::vector<int32_t> entry_of(n, -1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.prefab) {
            entry_of[static_cast<size_t>(e.index)] = static_cast<int32_t>(i);
        } else {
            for (size_t k = 0; k < e.prefab->objects.size(); ++k)
                entry_of[static_cast<size_t>(e.first) + k] = static_cast<int32_t>(i);
        }
    }
    auto at_object = [&](size_t index, const char* path) {
        place.object = entries[static_cast<size_t>(entry_of[index])].place;
        place.path = path;
    };

    std::vector<uint8_t> state(n, 0);  // 0 not seen, 1 on the chain being walked, 2 known good
    // Each object is marked once, so shared ancestors are not walked again. With parents a to b, b
    // to c and c to b, the chain is a, b, c and the walk stops at b in state 1; the loop reads "b
    // -> c -> b", leaving out a.
    for (size_t i = 0; i < n; ++i) {
        std::vector<int32_t> chain;
        int32_t j = static_cast<int32_t>(i);
        while (j >= 0 && state[static_cast<size_t>(j)] == 0) {
            state[static_cast<size_t>(j)] = 1;
            chain.push_back(j);
            j = plan.objects[static_cast<size_t>(j)].parent;
        }
        if (j >= 0 && state[static_cast<size_t>(j)] == 1) {
            std::string loop;
            bool in_loop = false;
            for (int32_t c : chain) {
                in_loop = in_loop || c == j;
                if (in_loop) loop += plan.objects[static_cast<size_t>(c)].id + " -> ";
            }
            loop += plan.objects[static_cast<size_t>(j)].id;
            at_object(static_cast<size_t>(j), "parent");
            place.fail("the parent chain loops back to this object (" + loop + ")");
        }
        for (int32_t c : chain) state[static_cast<size_t>(c)] = 2;
    }

    std::vector<size_t> roots;
    for (size_t i = 0; i < n; ++i) {
        const PlannedObject& o = plan.objects[i];
        if (o.parent < 0) roots.push_back(i);
        if (o.keep_across_scenes && o.parent >= 0) {
            at_object(i, "keep_across_scenes");
            place.fail("only root objects are kept across scenes; this one has parent " +
                       in_quotes(plan.objects[static_cast<size_t>(o.parent)].id));
        }
    }
    if (is_prefab) {
        // The number of roots concerns the whole file, so the object and path left from earlier
        // steps must not appear in this message.
        place.object.clear();
        place.path.clear();
        if (roots.size() != 1) {
            std::string list;
            for (size_t r : roots) list += (list.empty() ? "" : ", ") + in_quotes(plan.objects[r].id);
            place.fail("a prefab needs exactly one root object (one without \"parent\"); it has " +
                       std::to_string(roots.size()) + (list.empty() ? "" : ": " + list));
        }
        plan.root = static_cast<int32_t>(roots.front());
    }
}

}  // namespace engine::scene
