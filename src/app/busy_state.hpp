#pragma once
// The one "a command is waiting for the user" state. A modal dialog pumps messages, so the
// hotkey poll, the clipboard watch and continuous-send timers keep running while it is open;
// they consult this state instead of starting a second command in the middle of the first.
namespace relaydesk {

class BusyState {
public:
    // Held for the lifetime of the object; holds nest (a dialog opened from a dialog).
    class [[nodiscard]] Hold {
    public:
        explicit Hold(BusyState& state) noexcept : state_(&state) { ++state_->depth_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { --state_->depth_; }

    private:
        BusyState* state_;
    };

    Hold hold() noexcept { return Hold(*this); }
    bool active() const noexcept { return depth_ > 0; }

private:
    int depth_ = 0;
};

}  // namespace relaydesk
