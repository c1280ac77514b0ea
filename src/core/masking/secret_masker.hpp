#pragma once
// Reversible masking of secrets: every piece of outgoing text shaped like a key or token is
// replaced by a numbered placeholder, and placeholders in captured text are turned back. The
// mapping lives in memory only.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/regex/regex.hpp"

namespace relaydesk::masking {

inline constexpr std::string_view MASK_PREFIX = "[MASKED-";
inline constexpr std::string_view MASK_SUFFIX = "]";

// Applied in this order, case-sensitive, without word boundaries. The Anthropic key comes
// before the generic "sk-" key so that it is replaced whole.
inline constexpr std::array<std::string_view, 9> DEFAULT_SECRET_PATTERNS = {
    R"(sk-ant-[A-Za-z0-9_-]{20,})",                                     // Anthropic API key
    R"(sk-[A-Za-z0-9]{20,})",                                           // OpenAI-style secret key
    R"(AKIA[A-Z0-9]{16})",                                              // AWS access key ID
    R"(gh[pousr]_[A-Za-z0-9]{20,})",                                    // GitHub token
    R"(github_pat_[A-Za-z0-9_]{20,})",                                  // GitHub fine-grained token
    R"(AIza[A-Za-z0-9_-]{35})",                                         // Google API key
    R"(xox[baprs]-[A-Za-z0-9-]{10,})",                                  // Slack token
    R"(eyJ[A-Za-z0-9_-]{7,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,})",  // JSON Web Token
    R"(-----BEGIN (?:RSA |EC |OPENSSH |DSA )?PRIVATE KEY-----[\s\S]*?)"
    R"(-----END (?:RSA |EC |OPENSSH |DSA )?PRIVATE KEY-----)",  // PEM private key
};

inline constexpr std::string_view SECRET_PATTERNS_FILE_NAME = "secret_patterns.txt";

// `data_dir` joined with "secret_patterns.txt".
std::filesystem::path default_secret_patterns_path(const std::filesystem::path& data_dir);

// Masking could not finish: the search of `pattern` ended in an error (a limit of the engine)
// instead of a result. What the text would hide is unknown, so it must not leave the program.
class MaskingError : public std::runtime_error {
public:
    MaskingError(std::string pattern, const std::string& engine_error)
        : std::runtime_error("secret pattern " + pattern + ": " + engine_error), pattern_(std::move(pattern)) {}
    const std::string& pattern() const noexcept { return pattern_; }

private:
    std::string pattern_;
};

class SecretMasker {
public:
    // Absent `patterns` means the built-in shapes; user patterns replace them entirely, and
    // those that do not compile are left out silently.
    explicit SecretMasker(const std::optional<std::vector<std::string>>& patterns = std::nullopt);

    // Replaces every secret by its placeholder. The same secret keeps its placeholder until
    // clear(); a new one gets the next number. A search that hits the engine's limits throws
    // MaskingError naming the pattern, and the mapping stays as it was before the call.
    std::string mask(std::string_view text);

    // Replaces every placeholder this masker holds by its secret; others stay as they are.
    std::string unmask(std::string_view text) const;

    // Forgets every secret, restarts the numbering at 1 and returns how many were forgotten.
    std::size_t clear();

    // Placeholder to secret, in the order they were handed out.
    const std::vector<std::pair<std::string, std::string>>& mapping() const { return mapping_; }
    // Number of patterns that compiled.
    std::size_t pattern_count() const { return patterns_.size(); }

private:
    std::string placeholder_for(std::string_view secret);
    std::string mask_with(const regex::Regex& pattern, const std::string& text);

    std::vector<regex::Regex> patterns_;
    std::vector<std::pair<std::string, std::string>> mapping_;
    std::unordered_map<std::string, std::size_t> secret_index_;  // secret -> index in mapping_
    std::size_t next_number_ = 1;
};

}  // namespace relaydesk::masking
