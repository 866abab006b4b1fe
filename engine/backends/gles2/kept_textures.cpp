/*
 * Keeps released textures in a list ordered by age, with a map from name to list position for
 * direct lookup. Both containers and the byte total change together in each operation, and entries
 * that leave are returned to the caller, since nothing here calls GL.
 */
#include "engine/backends/gles2/kept_textures.hpp"

#include <utility>

namespace snug {

std::vector<KeptTextures::Entry> KeptTextures::keep(const std::string& name, Entry entry) {
    std::vector<Entry> gone;
    // Removing the namesake first frees its bytes, so other entries are not evicted on its
    // account.
    if (auto older = take(name)) {
        gone.push_back(std::move(*older));
    }
    if (entry.bytes() > m_budget) {
        gone.push_back(std::move(entry));
        return gone;
    }
    // The check above keeps this subtraction from wrapping. With a budget of 64, 50 held and 20
    // arriving, the older entries shrink to at most 44.
    for (Entry& evicted : shrinkTo(m_budget - entry.bytes())) {
        gone.push_back(std::move(evicted));
    }
    m_bytes += entry.bytes();
    m_order.push_back({name, std::move(entry)});
    m_byName[name] = std::prev(m_order.end());
    return gone;
}

std::optional<KeptTextures::Entry> KeptTextures::take(const std::string& name) {
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) {
        return std::nullopt;
    }
    Entry entry = std::move(found->second->entry);
    m_order.erase(found->second);
    m_byName.erase(found);
    m_bytes -= entry.bytes();
    return entry;
}

std::vector<KeptTextures::Entry> KeptTextures::clear() {
    std::vector<Entry> gone;
    for (Named& named : m_order) {
        gone.push_back(std::move(named.entry));
    }
    m_order.clear();
    m_byName.clear();
    m_bytes = 0;
    return gone;
}

std::vector<KeptTextures::Entry> KeptTextures::setBudget(std::size_t budgetBytes) {
    m_budget = budgetBytes;
    return shrinkTo(budgetBytes);
}

std::vector<KeptTextures::Entry> KeptTextures::shrinkTo(std::size_t budgetBytes) {
    std::vector<Entry> gone;
    while (m_bytes > budgetBytes && !m_order.empty()) {
        Named& oldest = m_order.front();
        m_bytes -= oldest.entry.bytes();
        gone.push_back(std::move(oldest.entry));
        // The name lives in the list node, so the map entry goes before the node does.
        m_byName.erase(oldest.name);
        m_order.pop_front();
    }
    return gone;
}

} // namespace snug
