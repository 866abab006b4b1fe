/*
 * Goes through one touch event's parallel arrays finger by finger, keeps the usable fingers in
 * their given order and counts the others by reason, so the caller gets both the points and a text
 * saying what was left out.
 */
#include "apps/jni/touch_points.hpp"

#include <algorithm>
#include <cmath>

namespace jni_host {

TouchConversion toTouchPoints(const TouchArrays& arrays) {
    TouchConversion out;
    const std::size_t count = arrays.ids.size();
    if (arrays.xs.size() != count || arrays.ys.size() != count) {
        out.dropped = "ids, xs and ys differ in length";
        return out;
    }
    if (count > kMaxTouchesPerEvent) {
        out.dropped = std::to_string(count) + " fingers in one event";
        return out;
    }
    int badIds = 0, badPlaces = 0, repeats = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int id = arrays.ids[i];
        if (id < 0 || id > kMaxFingerId) {
            ++badIds;
            continue;
        }
        if (!std::isfinite(arrays.xs[i]) || !std::isfinite(arrays.ys[i])) {
            ++badPlaces;
            continue;
        }
        // Looks only at fingers already taken, so an entry refused for its location does not block
        // a later good one with the same id.
        if (std::any_of(out.points.begin(), out.points.end(), [&](const auto& p) { return p.id == id; })) {
            ++repeats;
            continue;
        }
        out.points.push_back({id, {arrays.xs[i], arrays.ys[i]}});
    }
    // One bad id and two repeats read "1 finger id(s) outside 0..63, 2 finger(s) named twice".
    auto note = [&](int n, const char* what) {
        if (n > 0) {
            out.dropped += (out.dropped.empty() ? "" : ", ") + std::to_string(n) + " " + what;
        }
    };
    note(badIds, "finger id(s) outside 0..63");
    note(badPlaces, "location(s) not finite");
    note(repeats, "finger(s) named twice");
    return out;
}

} // namespace jni_host
