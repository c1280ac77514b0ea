#pragma once
// One running program per data folder. The single-instance mutex only covers this session; a
// second session of the user, or a second computer using one folder on a share, would run a second
// copy that overwrites the first one's files. So the running copy also holds the file
// Relaydesk.lock in its data folder, open without sharing, for its whole life: nobody else can
// open it until the process ends, however it ends, and the file goes away with the last handle.
#include <windows.h>

#include <filesystem>

#include "win32/handles.hpp"

namespace relaydesk::win32 {

inline constexpr const wchar_t* DATA_FOLDER_LOCK_NAME = L"Relaydesk.lock";

class DataFolderLock {
public:
    enum class Status {
        held,         // this process holds the folder
        in_use,       // another running copy holds it: this start must not touch the folder
        not_held,     // the lock file could not be made (a read-only folder): run without it
    };

    // Takes the lock in `data_dir`, creating the folder when it does not exist yet. A lock file that
    // is being deleted by a copy that is just ending is waited for briefly.
    static DataFolderLock acquire(const std::filesystem::path& data_dir);

    Status status() const noexcept { return status_; }
    DWORD error() const noexcept { return error_; }  // why it is not held
    // Lets the folder go; harmless to call twice.
    void release() noexcept { file_.reset(); }

private:
    Status status_ = Status::not_held;
    DWORD error_ = 0;
    UniqueFileHandle file_;
};

// The warning of a start refused because another copy uses the data folder, in the current
// language; returns when it is dismissed.
void show_data_folder_in_use_warning(const std::filesystem::path& data_dir);

}  // namespace relaydesk::win32
