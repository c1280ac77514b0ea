// A fresh folder under the temporary directory, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string_view>

namespace relaydesk::e2e {

class TempFolder {
public:
    // tag becomes part of the folder name (e.g. the test's name), to find a kept folder again.
    explicit TempFolder(std::string_view tag);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;

    const std::filesystem::path& path() const { return path_; }
    bool valid() const { return !path_.empty(); }
    // Leaves the folder in place (for looking at it after a failure).
    void keep() { keep_ = true; }
    // Removes the folder now, retrying while a just-ended program still holds a file; true when gone.
    bool remove();

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// Copies Relaydesk.exe's folder (the exe, lang/, trelly_app/assets/) into dest.
bool copy_app_folder(const std::filesystem::path& from, const std::filesystem::path& dest);

}  // namespace relaydesk::e2e
