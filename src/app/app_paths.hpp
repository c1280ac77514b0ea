#pragma once
// Where the program's files live; fixed for the run.
#include <filesystem>

namespace relaydesk {

struct AppPaths {
    std::filesystem::path exe_path;  // the running executable
    std::filesystem::path data_dir;  // state, settings, snippets, pattern files

    std::filesystem::path state_path() const;
    std::filesystem::path settings_path() const;
    std::filesystem::path snippets_path() const;
};

}  // namespace relaydesk
