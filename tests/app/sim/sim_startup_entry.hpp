#pragma once
// The simulated Run key: values by name; it can be unreadable or refuse changes.
#include <map>
#include <optional>
#include <string>

#include "app/ports/startup_entry.hpp"

namespace relaydesk::sim {

class SimStartupEntry : public StartupEntry {
public:
    std::optional<std::string> read_run_value(const std::string& name) override {
        if (run_key_unreadable) return std::nullopt;
        const auto it = run_values.find(name);
        if (it == run_values.end()) return std::nullopt;
        return it->second;
    }
    RegistryResult write_run_value(const std::string& name, const std::string& data) override {
        if (run_key_denied) return RegistryResult{false, "Access is denied."};
        run_values[name] = data;
        return {};
    }
    RegistryResult delete_run_value(const std::string& name) override {
        if (run_key_denied) return RegistryResult{false, "Access is denied."};
        run_values.erase(name);
        return {};
    }

    // --- state ---
    std::map<std::string, std::string> run_values;
    bool run_key_unreadable = false;
    bool run_key_denied = false;  // policy or another program refuses changes
};

}  // namespace relaydesk::sim
