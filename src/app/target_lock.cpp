/*
 * Chooses where sends go, either the tracker's latest target or one frozen by the Lock button, and
 * keeps the footer label and the Lock caption in step with that choice. toggle fills or clears the
 * locked identity and title. target() checks the frozen identity through the tracker on each call.
 * update_label reads the same locked_ flag to pick which title and identity to show.
 * _refresh_label re-arms itself through the scheduler, so the label follows the tracker until
 * stop_label_refresh cancels the pending timer.
 */
#include "app/target_lock.hpp"

#include "core/i18n/translator.hpp"

namespace relaydesk {

TargetLock::Toggle TargetLock::toggle() {
    if (locked_) {
        locked_ = false;
        locked_target_ = {};
        locked_title_.clear();
        lock_text_.set(tr("lock_button_unlocked"));
        update_label();
        return Toggle::released;
    }
    if (!tracker_.has_valid_target()) return Toggle::no_target;
    locked_ = true;
    locked_target_ = tracker_.last_target();
    locked_title_ = tracker_.last_target_title;
    lock_text_.set(tr("lock_button_locked"));
    update_label();
    return Toggle::engaged;
}

std::optional<WindowIdentity> TargetLock::target() {
    if (locked_) {
        if (tracker_.is_valid_target(locked_target_)) return locked_target_;
        return std::nullopt;
    }
    if (tracker_.has_valid_target()) return tracker_.last_target();
    return std::nullopt;
}

void TargetLock::retranslate() {
    lock_text_.set(tr(locked_ ? "lock_button_locked" : "lock_button_unlocked"));
    update_label();
}

void TargetLock::update_label() {
    const std::string& title = locked_ ? locked_title_ : tracker_.last_target_title;
    if (title.empty()) {
        label_.set(tr("target_not_found"));
        return;
    }
    if (!profile_label_) {
        label_.set(title);
        return;
    }
    const WindowIdentity& target = locked_ ? locked_target_ : tracker_.last_target();
    label_.set(tr("target_label_profile", {{"title", title}, {"profile", profile_label_(target)}}));
}

void TargetLock::start_label_refresh() { _refresh_label(); }

void TargetLock::stop_label_refresh() {
    if (label_timer_) scheduler_.cancel(*label_timer_);
    label_timer_.reset();
}

void TargetLock::_refresh_label() {
    // The timer that just fired is forgotten before re-arming, so label_timer_ only ever holds a
    // pending timer for stop_label_refresh to cancel.
    label_timer_.reset();
    update_label();
    label_timer_ = scheduler_.after(TARGET_LABEL_REFRESH_MS, [this] { _refresh_label(); });
}

}  // namespace relaydesk
