// SaveProgress (the reduced copy serialised and hashed, the record serialised, the atomic replace)
// against writing the same bytes to a temporary file in the same folder and renaming it over the
// save. Both sides make the same durable write (the file synced before the rename, the folder
// after), so the ratio is what the game adds on top of the disk.
#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "RatioReporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

namespace {

using namespace vorn;

// The game as it runs, with a save file of a new game in its data folder.
struct SaveStage {
    bench::TempDir data;
    std::unique_ptr<App> app;
    std::string bytes;  // what SaveProgress writes

    SaveStage() {
        app = bench::QuietApp(data.path);
        Vorn_SaveLoad::Reset();
        Vorn_SaveLoad::LoadProgress();
        SaveData::Instance().Coins = 12345;
        Vorn_SaveLoad::SaveProgress();
        bytes = Vorn_SaveLoad::Serialise(SaveData::Instance()) + "\n";
    }
};

std::unique_ptr<SaveStage> g_stage;
SaveStage& Stage() {
    if (!g_stage) g_stage = std::make_unique<SaveStage>();
    return *g_stage;
}

bool BareWrite(const std::string& folder, const std::string& path, const std::string& bytes) {
    std::string temp = folder + "/.bare.tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ok;
}

void BM_BareWriteRename(benchmark::State& state) {
    SaveStage& s = Stage();
    std::string path = s.data.path + "/bare.json";
    for (auto _ : state)
        if (!BareWrite(s.data.path, path, s.bytes)) state.SkipWithError("the bare write failed");
    state.counters["bytes"] = static_cast<double>(s.bytes.size());
}

void BM_SaveProgress(benchmark::State& state) {
    SaveStage& s = Stage();
    for (auto _ : state) {
        SaveData::Instance().Coins += 1;  // a real change each time
        Vorn_SaveLoad::SaveProgress();
    }
    state.counters["bytes"] = static_cast<double>(s.bytes.size());
}

// Interleaved repetitions share the disk's mood between the two.
BENCHMARK(BM_BareWriteRename)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter& reporter) {
        vorn::bench::PrintFigure("SaveProgress / the same bytes to a temp file, synced, renamed",
                                 reporter.Ratio("BM_SaveProgress", "BM_BareWriteRename"), 1.5, true);
        g_stage.reset();
    });
}
