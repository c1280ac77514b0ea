/*
 * Holds the send log and prompt/response pairs in memory. A send that awaits a response stores its
 * text as the pending prompt, and the next record_response turns it into one pair and clears it.
 */
#include "app/session_logs.hpp"

#include <utility>

namespace relaydesk {

void SessionLogs::record_send(logs::SendLogEntry entry, bool awaits_response) {
    if (awaits_response) pending_prompt_ = entry.text;
    sends_.push_back(std::move(entry));
}

bool SessionLogs::record_response(datetime::LocalDateTime when, const std::vector<std::string>& rows) {
    if (!pending_prompt_) return false;
    std::string response;
    // Rows are joined with LF between them only, so {"a", "b"} gives "a\nb"; an empty list still
    // records a pair, with an empty response.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) response += '\n';
        response += rows[i];
    }
    pairs_.push_back(logs::PromptResponsePair{when, std::move(*pending_prompt_), std::move(response)});
    pending_prompt_.reset();
    return true;
}

std::size_t SessionLogs::clear_pairs() noexcept {
    const std::size_t count = pairs_.size();
    pairs_.clear();
    return count;
}

std::string SessionLogs::sends_csv() const { return logs::format_send_log_csv(sends_); }

std::string SessionLogs::pairs_markdown() const { return logs::format_pairs_as_markdown(pairs_); }

}  // namespace relaydesk
