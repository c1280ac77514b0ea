#pragma once
// The two logs of the running program: every delivered row (the send log), and prompts paired
// with the response captured after them. Neither is ever written by itself; both end with the
// program. Owns the entries and the pending prompt; TrellyApp decides when to record (it reads
// the settings) and exports the texts.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime/date_time.hpp"
#include "core/logs/pair_log.hpp"
#include "core/logs/send_log.hpp"

namespace relaydesk {

class SessionLogs {
public:
    // A delivered row. `awaits_response`: the text becomes the pending prompt, replacing an
    // earlier one that got no response (a send with pairing on; never a broadcast).
    void record_send(logs::SendLogEntry entry, bool awaits_response);
    // Pairs the pending prompt with the captured rows, joined by LF, and ends the wait; false
    // (nothing recorded) when no prompt is pending.
    bool record_response(datetime::LocalDateTime when, const std::vector<std::string>& rows);
    // Pairing was switched off: the pending prompt will get no response. Recorded pairs stay.
    void drop_pending_prompt() noexcept { pending_prompt_.reset(); }
    // Removes every pair and returns how many there were; a pending prompt stays.
    std::size_t clear_pairs() noexcept;

    const std::vector<logs::SendLogEntry>& sends() const noexcept { return sends_; }
    const std::vector<logs::PromptResponsePair>& pairs() const noexcept { return pairs_; }
    const std::optional<std::string>& pending_prompt() const noexcept { return pending_prompt_; }

    // The export texts (LF line ends; the file writer turns them into CR LF).
    std::string sends_csv() const;
    std::string pairs_markdown() const;

private:
    std::vector<logs::SendLogEntry> sends_;
    std::vector<logs::PromptResponsePair> pairs_;
    std::optional<std::string> pending_prompt_;
};

}  // namespace relaydesk
