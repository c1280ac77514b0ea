// One Alt+Down/Alt+Up move as the UI thread runs it (undo step, list refresh, save preparation),
// in a state of ten tabs of 100 rows against ten tabs of 10,000 rows. The writer drops the
// prepared saves, so only the UI thread's share is measured; the ratio of the two sizes is the
// figure to read (goal: close to 1, i.e. the cost follows the change, not the tab).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/state/state_file.hpp"
#include "sim/fake_ui.hpp"
#include "sim/sim_desktop.hpp"
#include "sim/virtual_scheduler.hpp"

namespace {

using namespace relaydesk;

class DroppingWriter : public SaveWriter {
public:
    void submit(SaveFile, Job job) override { benchmark::DoNotOptimize(job); }
    std::vector<SaveFailure> take_failures() override { return {}; }
    bool wait_idle(int) override { return true; }
};

AppState rows_state(std::size_t rows_per_tab) {
    AppState s;
    for (std::size_t t = 0; t < TAB_COUNT; ++t) {
        for (std::size_t i = 0; i < rows_per_tab; ++i) {
            std::string row = "tab " + std::to_string(t) + " row " + std::to_string(i) + " ";
            while (row.size() < 100) row += "echo --flag value | grep pattern; ";
            row.resize(100);
            s.tabs[t].items.push_back(std::move(row));
        }
        for (std::size_t i = 0; i < rows_per_tab; i += 3) s.tabs[t].sent_indices.push_back(i);
        s.tabs[t].selected_index = rows_per_tab / 2;
    }
    return s;
}

void BM_MoveOneRow(benchmark::State& st) {
    const auto rows = static_cast<std::size_t>(st.range(0));
    std::random_device rd;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("relaydesk-move-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    files::write_file_atomic(dir / "Relaydesk.dat", state_to_bytes(rows_state(rows)));
    {
        sim::FakeUi ui;
        sim::SimDesktop desktop;
        sim::VirtualScheduler scheduler;
        DroppingWriter writer;
        TrellyApp app(AppPorts{ui, desktop.ports(), scheduler, &writer}, AppPaths{dir / "Relaydesk.exe", dir});
        bool down = true;
        for (auto _ : st) {
            if (down) app.move_selected_down();
            else app.move_selected_up();
            down = !down;
        }
        st.counters["rows_per_tab"] = static_cast<double>(rows);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_MoveOneRow)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
