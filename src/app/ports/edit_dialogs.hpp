#pragma once
// The modeless editing dialogs over the active tab (Find, Find & Replace, template variables and
// the tab text editor): what the commands hand to the window layer and what comes back. Every
// text is already translated.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk {

enum class EditDialog { find, replace, template_variables, tab_editor };

struct FindDialogTexts {
    std::string title;
    std::string prompt;  // "Find text:"
    std::string regex;   // the check box
    std::string find_next;
    std::string close;
};

struct ReplaceDialogTexts {
    std::string title;
    std::string find_label;
    std::string with_label;
    std::string regex;
    std::string replace_all;
    std::string close;
};

struct TemplateDialogTexts {
    std::string title;
    std::string prompt;
    std::vector<std::string> labels;  // one per field, in order
    std::string apply;
    std::string close;
};

struct TabEditorTexts {
    std::string title;
    std::string prompt;
    std::string apply;
    std::string apply_close;
    std::string close;
    std::string reload;
};

// Find Next (button or Enter): the query and the check box.
using OnFind = std::function<void(const std::string& query, bool use_regex)>;
// Replace All (button or Enter in either entry).
using OnReplace = std::function<void(const std::string& query, const std::string& replacement, bool use_regex)>;
// Apply (button or Enter in a field): every field's text, in order.
using OnTemplateApply = std::function<void(const std::vector<std::string>& values)>;

struct TabEditorHandlers {
    // Apply or Ctrl+S (`close` false), Apply & Close (`close` true), with the whole text.
    std::function<void(const std::string& text, bool close)> apply;
    std::function<void()> reload;
    // The count label for the text as it stands; asked after the text changed.
    std::function<std::string(std::string_view text)> count_label;
};

}  // namespace relaydesk
