// Library planting: Relaydesk.exe started from a folder that also holds DLLs named like system
// libraries (a Downloads folder) must load none of them. Each stand-in leaves "<name>.dll.loaded"
// beside itself if it is ever loaded; the test uses the features that load libraries at run time
// (the list and tab controls, the RichEdit tab editor, a file dialog) and then looks for markers.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr wchar_t kEditorClass[] = L"RelaydeskTabEditor";
constexpr int kEditorTextId = 3202;

std::vector<std::filesystem::path> files_with_extension(const std::filesystem::path& folder, std::wstring_view ext) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ext) found.push_back(entry.path());
    return found;
}

// The stand-ins that left a marker in `folder`: a start that fails is told apart from a stand-in
// taken in place of a system library while the program started (its imports then do not resolve).
std::string markers_in(const std::filesystem::path& folder) {
    std::vector<std::string> loaded;
    for (const auto& marker : files_with_extension(folder, L".loaded")) loaded.push_back(narrow(marker.filename().wstring()));
    return ::testing::PrintToString(loaded);
}

TEST(DllPlantingE2E, NoLibraryBesideTheProgramIsLoaded) {
    RelaydeskApp app("planting");
    ASSERT_TRUE(app.ready()) << app.error();
    const std::vector<std::filesystem::path> decoys = files_with_extension(e2e_dir() / L"decoys", L".dll");
    ASSERT_FALSE(decoys.empty()) << "no stand-in libraries were built";
    for (const auto& decoy : decoys) {
        std::error_code ec;
        ASSERT_TRUE(std::filesystem::copy_file(decoy, app.folder() / decoy.filename(), ec)) << ec.message();
    }
    // The stand-ins work here: one loaded on purpose, by its full path, leaves its marker. (Wine
    // maps its own copy for some names, such as comctl32, whatever file it finds; not for msftedit.)
    {
        const std::filesystem::path decoy = e2e_dir() / L"decoys" / L"msftedit.dll";
        const std::filesystem::path probe_dir = app.folder() / L"probe";
        std::error_code ec;
        std::filesystem::create_directory(probe_dir, ec);
        ASSERT_TRUE(std::filesystem::copy_file(decoy, probe_dir / decoy.filename(), ec)) << ec.message();
        const HMODULE probe = LoadLibraryExW((probe_dir / decoy.filename()).c_str(), nullptr,
                                             LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_TRUE(probe) << GetLastError();
        FreeLibrary(probe);
        ASSERT_FALSE(files_with_extension(probe_dir, L".loaded").empty()) << "a stand-in left no marker when loaded";
    }
    // Started with the folder as the current directory too, as Explorer does.
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"alpha", "beta"})));
    ASSERT_TRUE(app.start()) << app.error() << "; stand-ins loaded: " << markers_in(app.folder());
    HWND main = app.main_window();
    ASSERT_TRUE(wait_until([&] { return is_visible(main); }, 5s));

    // The tab editor: RichEdit.
    ASSERT_TRUE(bring_to_foreground(main));
    ASSERT_TRUE(press_chord("Ctrl+E").ok());
    HWND editor = wait_for_window(WindowQuery{.pid = app.pid(), .class_name = kEditorClass}, 5s);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(wait_for_child(editor, L"", kEditorTextId, 5s));
    ASSERT_TRUE(press_chord("Esc").ok());
    ASSERT_TRUE(wait_for_window_gone(editor, 5s));

    // A file dialog: Settings > Settings files > Save..., then Cancel. Should a walk still go
    // astray, close what opened and walk again.
    std::optional<DialogInfo> dialog;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        ASSERT_TRUE(bring_to_foreground(main));
        if (press_menu_keys(app.pid(),
                            {"F10", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Enter"}))
            dialog = wait_for_dialog(app.pid(), 5s);
        if (!dialog) {
            ASSERT_TRUE(press_menu_keys(app.pid(), {"Escape", "Escape", "Escape"}));
        }
    }
    ASSERT_TRUE(dialog) << "the save dialog did not open";
    ASSERT_TRUE(dismiss_dialog(dialog->window, IDCANCEL));

    EXPECT_EQ(app.close(), 0u);
    EXPECT_TRUE(files_with_extension(app.folder(), L".loaded").empty())
        << "loaded from the program's folder: " << markers_in(app.folder());
}

// The system directory comes from the system, not from the SystemRoot variable the starting program
// hands down: with SystemRoot pointing at a folder whose System32 holds a stand-in RichEdit, opening
// the tab editor (which loads RichEdit by its full path) still loads the real one.
TEST(DllPlantingE2E, TheSystemRootVariableDoesNotChooseTheLibraries) {
    RelaydeskApp app("planting-root");
    ASSERT_TRUE(app.ready()) << app.error();
    const std::filesystem::path fake_system = app.folder() / L"root" / L"System32";
    std::error_code ec;
    std::filesystem::create_directories(fake_system, ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_TRUE(std::filesystem::copy_file(e2e_dir() / L"decoys" / L"msftedit.dll", fake_system / L"msftedit.dll", ec))
        << ec.message();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"alpha"})));

    std::wstring saved(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(L"SystemRoot", saved.data(), static_cast<DWORD>(saved.size()));
    saved.resize(n < saved.size() ? n : 0);
    SetEnvironmentVariableW(L"SystemRoot", (app.folder() / L"root").c_str());
    const bool started = app.start();
    SetEnvironmentVariableW(L"SystemRoot", n > 0 ? saved.c_str() : nullptr);
    ASSERT_TRUE(started) << app.error();
    HWND main = app.main_window();
    ASSERT_TRUE(wait_until([&] { return is_visible(main); }, 5s));

    ASSERT_TRUE(bring_to_foreground(main));
    ASSERT_TRUE(press_chord("Ctrl+E").ok());
    HWND editor = wait_for_window(WindowQuery{.pid = app.pid(), .class_name = kEditorClass}, 5s);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(wait_for_child(editor, L"", kEditorTextId, 5s)) << "the editor has no text box: RichEdit did not load";
    ASSERT_TRUE(press_chord("Esc").ok());
    ASSERT_TRUE(wait_for_window_gone(editor, 5s));
    EXPECT_EQ(app.close(), 0u);
    EXPECT_TRUE(files_with_extension(fake_system, L".loaded").empty()) << "RichEdit was loaded from SystemRoot";
}

}  // namespace
}  // namespace relaydesk::e2e
