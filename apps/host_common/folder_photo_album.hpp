#pragma once

#include "engine/services/photo_album.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace snug {

// Photos as PNG files in one folder (created when missing), each under a name of its own: the stem,
// then "-2", "-3", ... when a file of that name exists already. A file is created only if no file of
// its name exists (O_EXCL), so an older photo, or anything else, is never overwritten. A photo that
// cannot be kept (no folder, no permission, a full disk) costs one log line and leaves no partial file.
class FolderPhotoAlbum final : public PhotoAlbum {
public:
    // The stem of the next photo's name, asked once per photo (the desktop's holds the time of day).
    using StemFn = std::function<std::string()>;
    // Where the photos go, asked at the first photo (the desktop's asks xdg-user-dir, which a game that
    // never takes a photo need not run).
    using FolderFn = std::function<std::filesystem::path()>;

    FolderPhotoAlbum(std::filesystem::path folder, StemFn stem);
    FolderPhotoAlbum(FolderFn folder, StemFn stem);

    bool save(const Photo& photo) override;

    // Where the photos go; empty when the folder function found none.
    [[nodiscard]] const std::filesystem::path& folder();
    // The file the last successful save wrote; empty before the first.
    [[nodiscard]] const std::filesystem::path& lastSaved() const { return m_lastSaved; }

private:
    FolderFn m_folderFn;
    std::optional<std::filesystem::path> m_folder;
    StemFn m_stem;
    std::filesystem::path m_lastSaved;
};

// "snugtail-YYYYMMDD-HHMMSS" in local time: photos sort by when they were taken.
[[nodiscard]] std::string timeOfDayStem();

// The user's pictures folder: what `xdg-user-dir PICTURES` answers, else $HOME/Pictures. Empty when
// there is no home either.
[[nodiscard]] std::filesystem::path userPicturesFolder();

} // namespace snug
