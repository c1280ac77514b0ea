#pragma once
// The current user's Run key (Software\Microsoft\Windows\CurrentVersion\Run): one text value per
// program started at sign-in.
#include <optional>
#include <string>

namespace relaydesk {

// The outcome of a registry change; `error` is the system's message when it failed.
struct RegistryResult {
    bool ok = true;
    std::string error;
};

class StartupEntry {
public:
    virtual ~StartupEntry() = default;

    // The text of the value `name`; absent when the key or value is missing, is not text or
    // cannot be read.
    virtual std::optional<std::string> read_run_value(const std::string& name) = 0;
    // Sets `name` to `data` as REG_SZ, replacing what was there.
    virtual RegistryResult write_run_value(const std::string& name, const std::string& data) = 0;
    // A missing key or value is no error.
    virtual RegistryResult delete_run_value(const std::string& name) = 0;
};

}  // namespace relaydesk
