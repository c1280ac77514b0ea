/*
 * Returns the source tree folder named by the RELAYDESK_SOURCE_DIR macro.
 */
#include "support/source_tree.hpp"

namespace relaydesk::tests {

std::filesystem::path source_tree() { return RELAYDESK_SOURCE_DIR; }

}  // namespace relaydesk::tests
