#pragma once

#include "engine/backends/gles2/gl_texture_objects.hpp"
#include "engine/picture_coverage.hpp"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace snug {

// Uploaded pictures that nobody holds any more, kept by file name so that a scene coming back, or a
// purge between two scenes that share pictures, does not decode them from the file again. Bounded in
// bytes: the picture let go longest ago leaves first. Pure bookkeeping: the caller deletes the GL
// objects of whatever comes back from keep() or clear().
class KeptTextures {
public:
    struct Entry {
        GlTextureObjects gl;
        int width = 0;
        int height = 0;
        std::optional<PictureCoverage> coverage;
        bool nearest = false;
        [[nodiscard]] std::size_t bytes() const { return static_cast<std::size_t>(width) * height * 4; }
    };

    explicit KeptTextures(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    // Keeps `entry` under `name` (the newest). Returns what had to leave for it: older entries past the
    // budget, an older entry of the same name, or the entry itself when it alone exceeds the budget.
    [[nodiscard]] std::vector<Entry> keep(const std::string& name, Entry entry);
    // The entry kept under `name`, which leaves the keeping; nothing when none is kept.
    [[nodiscard]] std::optional<Entry> take(const std::string& name);
    // Everything kept, which leaves the keeping.
    [[nodiscard]] std::vector<Entry> clear();
    // A new budget; returns what no longer fits.
    [[nodiscard]] std::vector<Entry> setBudget(std::size_t budgetBytes);

    [[nodiscard]] std::size_t bytes() const { return m_bytes; }
    [[nodiscard]] std::size_t size() const { return m_order.size(); }

private:
    struct Named {
        std::string name;
        Entry entry;
    };
    std::vector<Entry> shrinkTo(std::size_t budgetBytes);

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::list<Named> m_order; // oldest first
    std::unordered_map<std::string, std::list<Named>::iterator> m_byName;
};

} // namespace snug
