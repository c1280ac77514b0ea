// The whole menu model on a fresh start, compared with a committed text: every entry of the bar
// and of both context menus (kind, message key, label, accelerator, checked, enabled) and the
// entries other features reach by name. A change to any menu shows up here as a diff.
#include <fstream>
#include <sstream>

#include "core/i18n/translator.hpp"
#include "sim/app_fixture.hpp"
#include "sim/shipped_translations_fixture.hpp"
#include "support/source_tree.hpp"

namespace relaydesk::sim {
namespace {

const char* kind_name(MenuEntryKind kind) {
    switch (kind) {
        case MenuEntryKind::command: return "command";
        case MenuEntryKind::check: return "check";
        case MenuEntryKind::radio: return "radio";
        case MenuEntryKind::cascade: return "cascade";
        case MenuEntryKind::separator: return "separator";
    }
    return "?";
}

void dump(const Menu& menu, int depth, std::ostringstream& out) {
    for (const MenuEntry& e : menu) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << kind_name(e.kind);
        if (e.kind != MenuEntryKind::separator) {
            out << " [" << e.label_key << "] \"" << e.label << '"';
            if (!e.accelerator.empty()) out << " accel=\"" << e.accelerator << '"';
            if (e.checked) out << " checked";
            if (!e.enabled) out << " disabled";
        }
        out << '\n';
        dump(e.children, depth + 1, out);
    }
}

std::string golden_path(const std::string& name) {
    return (tests::source_tree() / "tests" / "app" / "golden" / name).string();
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MenuGolden : public ShippedTranslationsFixture {
protected:
    std::string dump_all() {
        std::ostringstream out;
        out << "== bar\n";
        dump(ui.menu_bar, 0, out);
        out << "== item context menu\n";
        dump(ui.context_menus[ContextMenu::item], 0, out);
        out << "== tab context menu\n";
        dump(ui.context_menus[ContextMenu::tab], 0, out);
        out << "== named entries\n";
        const std::pair<const char*, int> named[] = {
            {"undo", app->_menu_entry_id(Command::undo)},
            {"redo", app->_menu_entry_id(Command::redo)},
            {"update", app->_menu_entry_id(Command::open_update_page)},
            {"startup", app->_menu_entry_id(Command::toggle_startup)},
            {"skip_line_prefix", app->_menu_entry_id(Command::change_skip_line_prefix)},
            {"hotkey_capture", app->_menu_entry_id(Command::change_capture_hotkey)},
            {"hotkey_send", app->_menu_entry_id(Command::change_send_hotkey)},
            {"language_menu", app->_submenu_id(Submenu::language)},
            {"snippets_menu", app->_submenu_id(Submenu::snippets)},
            {"transform_menu", app->_submenu_id(Submenu::transform)},
            {"paste_shortcut_menu", app->_submenu_id(Submenu::paste_shortcut)},
        };
        for (const auto& [name, id] : named) {
            const MenuEntry* e = ui.shown_menu_entry(id);
            out << name << " -> " << (e != nullptr ? e->label_key : std::string("<none>")) << '\n';
        }
        return out.str();
    }

    void expect_golden(const std::string& name) {
        const std::string actual = dump_all();
        const std::string expected = read_text(golden_path(name));
        if (actual != expected) {
            const auto written = std::filesystem::temp_directory_path() / (name + ".actual");
            std::ofstream(written, std::ios::binary) << actual;
            ADD_FAILURE() << "the menus differ from " << golden_path(name) << "; what they are now is in " << written;
        }
    }
};

TEST_F(MenuGolden, EnglishMenusReadAsCommitted) {
    start();
    expect_golden("menus_en.txt");
}

TEST_F(MenuGolden, GermanMenusReadAsCommitted) {
    start_with_rows({"a"}, {}, 0, "[behavior]\r\nlanguage = de\r\n");
    expect_golden("menus_de.txt");
}

}  // namespace
}  // namespace relaydesk::sim
