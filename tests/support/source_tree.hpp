#pragma once
// Where the source tree is, for tests that read what the program ships (the translations) or what
// a test compares against (the golden texts). Only source_tree.cpp is told the path, so no other
// test file's compiler-cache entry depends on the folder the tree was cloned into.
#include <filesystem>

namespace relaydesk::tests {

std::filesystem::path source_tree();

}  // namespace relaydesk::tests
