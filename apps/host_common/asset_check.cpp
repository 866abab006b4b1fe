/*
 * Compares the picture names compiled in from an included list with the files in a folder, then
 * prints what is missing. reportAssetFolder has checkAssetFolder do the counting and turns the
 * counts into a message and a verdict. Nothing is kept between calls, so each call looks at the
 * folder afresh.
 */
#include "apps/host_common/asset_check.hpp"

#include <system_error>

namespace snug {
namespace {

constexpr const char* kExpected[] = {
#include "expected_pictures.inc"
    nullptr, // keeps the array whole when the list is empty
};

} // namespace

std::span<const char* const> expectedPictures() {
    // Leaves the closing nullptr out: an empty list gives an array of one and a span of none.
    return {kExpected, std::size(kExpected) - 1};
}

AssetFolderCheck checkAssetFolder(const std::filesystem::path& folder,
                                  std::span<const char* const> expected) {
    AssetFolderCheck check;
    check.expected = expected.size();
    for (const char* name : expected) {
        // With an error code the lookup does not throw; a file that cannot be examined counts as
        // missing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / name, error)) {
            if (check.missing++ == 0) {
                check.firstMissing = name;
            }
        }
    }
    return check;
}

bool reportAssetFolder(const char* program, const std::filesystem::path& folder, std::FILE* to,
                       std::span<const char* const> expected) {
    const AssetFolderCheck check = checkAssetFolder(folder, expected);
    // An empty list proves nothing about the folder, so it passes, and must do so before the next
    // test, where 0 == 0 would refuse it.
    if (check.expected == 0 || check.missing == 0) {
        return true;
    }
    if (check.missing == check.expected) {
        std::fprintf(to,
                     "%s: no pictures in %s: none of the %zu the game shows is there.\n"
                     "%s: name the game's asset folder with --assets DIR or SNUGTAIL_ASSETS.\n",
                     program, folder.c_str(), check.expected, program);
        return false;
    }
    std::fprintf(to, "%s: pictures from %s: %zu of the %zu the game shows are missing (the first: %s)\n",
                 program, folder.c_str(), check.missing, check.expected, check.firstMissing.c_str());
    return true;
}

} // namespace snug
