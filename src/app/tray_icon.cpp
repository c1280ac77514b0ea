/*
 * Wraps the notification-area thread. start asks the tray port for a thread and keeps it together
 * with any start error. stop asks that thread to end and records a failure. set_labels keeps the
 * labels for the next start and passes them to a running thread.
 */
#include "app/tray_icon.hpp"

namespace relaydesk {

TrayIcon::TrayIcon(NotificationArea& tray, Callbacks callbacks, std::filesystem::path icon_path, std::string restore_label,
                   std::string exit_label)
    : tray_(tray),
      callbacks_(std::move(callbacks)),
      icon_path_(std::move(icon_path)),
      restore_label_(std::move(restore_label)),
      exit_label_(std::move(exit_label)) {}

TrayIcon::~TrayIcon() { stop(); }

void TrayIcon::start() {
    if (running()) return;
    if (thread_) stop();  // a failed start: its thread has ended or ends now
    error_.reset();
    TrayStart started = tray_.start_tray(TrayOptions{
        .icon_path = icon_path_,
        .restore_label = restore_label_,
        .exit_label = exit_label_,
        .on_restore = callbacks_.restore,
        .on_exit = callbacks_.exit,
    });
    thread_ = std::move(started.thread);
    // running() reads error_, so a start that reported an error never counts as running, even when
    // a thread came back.
    error_ = std::move(started.error);
}

void TrayIcon::stop() {
    if (!thread_) return;
    if (auto failure = thread_->stop()) error_ = std::move(failure);
    thread_.reset();
}

void TrayIcon::set_labels(std::string restore_label, std::string exit_label) {
    restore_label_ = std::move(restore_label);
    exit_label_ = std::move(exit_label);
    if (thread_) thread_->set_labels(restore_label_, exit_label_);
}

}  // namespace relaydesk
