/*
 * Builds a table from picture name to page and region in one pass over the index text. A page line
 * sets the current page and its size, and the picture lines below are checked against them before
 * being stored, so the order of lines matters. Splitting works on views into the caller's text;
 * stored names are copies, so the text may go once parsing returns.
 */
#include "engine/texture_atlas.hpp"

#include <charconv>
#include <vector>

namespace snug {

namespace {

// The words are views into `line`, not copies; parse relies on that to find where the name begins.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') {
            ++j;
        }
        if (j > i) {
            out.push_back(line.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

// A whole word as a count of pixels a page may have; anything else is refused.
bool readPixels(std::string_view word, int& out) {
    // With each number at most 65536, the sums of offset and length in parse cannot overflow an
    // int.
    constexpr int kLargest = 1 << 16;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc{} && end == word.data() + word.size() && out >= 0 && out <= kLargest;
}

bool readFour(const std::vector<std::string_view>& w, std::size_t from, int (&v)[4]) {
    for (std::size_t k = 0; k < 4; ++k) {
        if (!readPixels(w[from + k], v[k])) {
            return false;
        }
    }
    return true;
}

} // namespace

AtlasIndex AtlasIndex::parse(std::string_view text) {
    AtlasIndex index;
    std::string page;
    int pageWidth = 0, pageHeight = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::size_t lineStart = start, lineEnd = end;
        const auto w = words(text.substr(start, end - start));
        start = end + 1;
        if (w.size() == 4 && w[0] == "page") {
            const bool ok = readPixels(w[2], pageWidth) && readPixels(w[3], pageHeight);
            // A bad header clears the page, so the picture lines under it are skipped instead of
            // landing on the page before.
            page = ok ? std::string(w[1]) : std::string();
        } else if (w.size() >= 5 && !page.empty()) {
            // The name is the rest of the line after the four numbers, spaces and all.
            const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
            // In "0 0 32 16 big star.png" the fifth word starts at offset 10, which gives "big
            // star.png".
            std::string_view name = line.substr(static_cast<std::size_t>(w[4].data() - line.data()));
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t')) {
                name.remove_suffix(1);
            }
            int v[4];
            // A region may touch the edge: x 96 with width 32 fits a page 128 wide, x 97 does not.
            if (readFour(w, 0, v) && v[2] > 0 && v[3] > 0 && v[0] + v[2] <= pageWidth &&
                v[1] + v[3] <= pageHeight) {
                const auto f = [](int n) { return static_cast<float>(n); };
                // When a name comes twice, the later valid line wins.
                index.m_entries.insert_or_assign(std::string(name),
                                                 Entry{page, Rect(f(v[0]), f(v[1]), f(v[2]), f(v[3]))});
            }
        }
    }
    return index;
}

const AtlasIndex::Entry* AtlasIndex::find(const std::string& picture) const {
    const auto it = m_entries.find(picture);
    return it == m_entries.end() ? nullptr : &it->second;
}

const std::string* AtlasIndex::pictureAt(const std::string& page, float x, float y) const {
    for (const auto& [name, entry] : m_entries) {
        if (entry.page == page && entry.region.containsPoint({x, y})) {
            return &name;
        }
    }
    return nullptr;
}

} // namespace snug
