#pragma once
// The interface language for a first start.
#include <string>

#include "app/ports/environment.hpp"

namespace relaydesk {

// The user's display language when a language file for it exists, else "en".
std::string first_run_language(Environment& environment);

}  // namespace relaydesk
