/*
 * Zips parallel touch arrays into one finger list, refusing a malformed event before any finger is
 * read.
 */
#include "apps/jni/touch_points.hpp"

#include <algorithm>

namespace jni_host {

TouchConversion toTouchPoints(const TouchArrays& arrays) {
    TouchConversion out;
    const std::size_t count = arrays.ids.size();
    // The loop below indexes all three spans by the id count, unchecked.
    if (arrays.xs.size() != count || arrays.ys.size() != count) {
        out.dropped = "ids, xs and ys differ in length";
        return out;
    }
    if (count > kMaxTouchesPerEvent) {
        out.dropped = std::to_string(count) + " fingers in one event";
        return out;
    }
    int repeats = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int id = arrays.ids[i];
        // A linear search suffices: the cap keeps this list at 16 or fewer.
        if (std::any_of(out.points.begin(), out.points.end(), [&](const auto& p) { return p.id == id; })) {
            ++repeats;
            continue;
        }
        out.points.push_back({id, arrays.xs[i], arrays.ys[i]});
    }
    // Ids 3, 5, 3 leave two points and report 1; points beside a reason mean a partial drop.
    if (repeats > 0) {
        out.dropped = std::to_string(repeats) + " finger(s) named twice";
    }
    return out;
}

} // namespace jni_host
