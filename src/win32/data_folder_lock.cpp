#include "win32/data_folder_lock.hpp"

#include "core/i18n/translator.hpp"
#include "win32/single_instance.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

// A copy that has just ended leaves its lock file "delete pending" for a moment, during which
// opening it is refused with "access denied".
constexpr int DELETE_PENDING_RETRIES = 20;
constexpr DWORD DELETE_PENDING_PAUSE_MS = 50;

}  // namespace

DataFolderLock DataFolderLock::acquire(const std::filesystem::path& data_dir) {
    DataFolderLock lock;
    std::error_code ec;
    // Only a copy that got past the single-instance check gets here; the first start on a machine
    // (or of a packaged install) finds no data folder yet.
    if (!std::filesystem::is_directory(data_dir, ec)) std::filesystem::create_directories(data_dir, ec);
    const std::wstring path = (data_dir / DATA_FOLDER_LOCK_NAME).wstring();
    for (int attempt = 0;; ++attempt) {
        // No sharing at all: a second open fails with a sharing violation, locally and on a share.
        lock.file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                         FILE_FLAG_DELETE_ON_CLOSE,
                                     nullptr));
        if (lock.file_) {
            lock.status_ = Status::held;
            lock.error_ = 0;
            return lock;
        }
        lock.error_ = GetLastError();
        if (lock.error_ == ERROR_SHARING_VIOLATION || lock.error_ == ERROR_LOCK_VIOLATION) {
            lock.status_ = Status::in_use;
            return lock;
        }
        if (lock.error_ != ERROR_ACCESS_DENIED || attempt >= DELETE_PENDING_RETRIES) {
            lock.status_ = Status::not_held;
            return lock;
        }
        Sleep(DELETE_PENDING_PAUSE_MS);
    }
}

void show_data_folder_in_use_warning(const std::filesystem::path& data_dir) {
    const std::wstring text =
        to_wide(tr("already_running_data_folder_message", {{"folder", to_utf8(data_dir.wstring())}}));
    const std::wstring caption = to_wide(tr("already_running_title"));
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), ALREADY_RUNNING_STYLE);
}

}  // namespace relaydesk::win32
