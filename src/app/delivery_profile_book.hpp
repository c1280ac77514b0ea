#pragma once
// The user's delivery profiles: kept in their own file in the data directory, matched with the
// built-in ones against a target, and managed in the profiles dialog (list, add, add for the
// current target, edit, copy, move up and down, delete). Built-in profiles are listed after the
// user's and can be copied, never changed, moved or deleted. The user's profiles are tried in
// their order, so moving one up lets it win over another that names the same window.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/modal_gate.hpp"
#include "app/ports/profile_dialogs.hpp"
#include "core/send/delivery_profiles.hpp"

namespace relaydesk {

// The window a profile is chosen for, as far as it is known.
struct TargetFacts {
    std::string executable;  // path or file name of its process's executable; empty: unknown
    std::string window_class;
};

struct ProfileBookHooks {
    std::function<void(const std::string&)> show_status;
    // The current target's facts; absent when there is no target.
    std::function<std::optional<TargetFacts>()> current_target;
    // What a new profile starts from: the settings as a profile.
    std::function<send::DeliveryProfile()> settings_profile;
    // After every change of the list (the footer names the target's profile).
    std::function<void()> changed;
};

// The form's fields for a profile, and back: the profile, or the text saying what is wrong.
ProfileForm profile_to_form(const send::DeliveryProfile& profile);
std::variant<send::DeliveryProfile, std::string> profile_from_form(const ProfileForm& form);

class DeliveryProfileBook {
public:
    DeliveryProfileBook(ModalGate& modal, std::filesystem::path file, ProfileBookHooks hooks) noexcept
        : modal_(modal), file_(std::move(file)), hooks_(std::move(hooks)) {}

    const std::vector<send::DeliveryProfile>& user_profiles() const noexcept { return profiles_; }
    std::vector<send::DeliveryProfile>& profiles_for_testing() noexcept { return profiles_; }

    // Reads the file; what the user must hear about it (absent when all is well). An unreadable
    // file is kept aside at the first save, and the built-in profiles apply meanwhile.
    std::optional<std::string> read();
    // The user's first matching profile, else the first matching built-in, else none.
    const send::DeliveryProfile* match(const TargetFacts& target) const noexcept;
    // Replaces the user's profiles (a settings import) and saves; false when the save failed
    // (said on the status line, the list kept in memory).
    bool replace_all(std::vector<send::DeliveryProfile> profiles);

    void open_manager();

private:
    // The user's profiles, then the built-in ones.
    std::vector<std::string> manager_lines() const;
    // The line to select afterwards, when it moved.
    std::optional<std::size_t> on_action(ProfileAction action, std::optional<std::size_t> line);
    // The editor until it is cancelled or gives a valid profile.
    std::optional<send::DeliveryProfile> edit(const std::string& title, const send::DeliveryProfile& initial);
    const send::DeliveryProfile* line_profile(std::size_t line) const noexcept;
    bool write();

    ModalGate& modal_;
    std::filesystem::path file_;
    ProfileBookHooks hooks_;
    std::vector<send::DeliveryProfile> profiles_;
    bool aside_pending_ = false;
};

}  // namespace relaydesk
