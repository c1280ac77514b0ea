#pragma once
// {{name}} placeholders in rows: a name is one or more word characters (letters and digits of
// any script, and "_"), with no blanks inside the braces. Names match exactly, case included.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace relaydesk::templates {

using TemplateValues = std::map<std::string, std::string, std::less<>>;

// The distinct placeholder names, in order of first occurrence (rows top to bottom, each left
// to right).
std::vector<std::string> extract_template_variables(std::span<const std::string> items);

// New rows in which every placeholder whose name has a value is replaced by it. Each row is
// scanned once from left to right for non-overlapping placeholders; values are inserted
// literally and not scanned again. Other placeholders stay as they are.
std::vector<std::string> apply_template_variables(std::span<const std::string> items, const TemplateValues& values);

}  // namespace relaydesk::templates
