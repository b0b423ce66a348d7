// SaveProgress (the reduced copy serialised and hashed, the record serialised, the atomic replace
// that keeps the file it replaces as the backup) against the durable writes that contract needs
// anyway, made bare: the old bytes to a temporary file, synced, renamed over the backup; the new
// bytes to a temporary file, synced, renamed over the save; the folder synced once. Both sides make
// the same writes and syncs, so the ratio is what the game adds on top of the disk. The single
// write without a backup is reported beside it.
#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "Clocks.h"
#include "RatioReporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

bool BareReplace(const std::string& folder, const std::string& path, const std::string& bytes) {
    std::string temp = folder + "/.bare.tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

void BareSyncFolder(const std::string& folder) {
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool BareWrite(const std::string& folder, const std::string& path, const std::string& bytes) {
    bool ok = BareReplace(folder, path, bytes);
    BareSyncFolder(folder);
    return ok;
}

// The save's writes made bare: the previous bytes become the backup, then the new ones the file.
bool BareWriteWithBackup(const std::string& folder, const std::string& path, const std::string& bytes) {
    bool ok = BareReplace(folder, path + ".bak", bytes) && BareReplace(folder, path, bytes);
    BareSyncFolder(folder);
    return ok;
}

void BM_BareWriteRename(benchmark::State& state) {
    SaveStage& s = Stage();
    std::string path = s.data.path + "/bare.json";
    for (auto _ : state)
        if (!BareWrite(s.data.path, path, s.bytes)) state.SkipWithError("the bare write failed");
    state.counters["bytes"] = static_cast<double>(s.bytes.size());
}

void BM_BareWriteWithBackup(benchmark::State& state) {
    SaveStage& s = Stage();
    std::string path = s.data.path + "/bare.json";
    for (auto _ : state)
        if (!BareWriteWithBackup(s.data.path, path, s.bytes)) state.SkipWithError("the bare write failed");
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

// Each side's own time, for the record.
BENCHMARK(BM_BareWriteRename)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWriteWithBackup)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true);

// The figure: the two turn about, one write each a round (the order turning each round), so that a
// busy spell of a shared disk or processor, which lasts longer than a round, falls on both sides
// of it alike; the median of many rounds' ratios stands for the run. Separate repetitions let one
// side take a busy spell alone, and rounds of several writes a side let a spell fall on one side.
constexpr int kSaveRounds = 401;
constexpr int kWritesPerSide = 1;
double g_saveRatio = 0;

void BM_SaveTurnAbout(benchmark::State& state) {
    SaveStage& s = Stage();
    std::string path = s.data.path + "/bare.json";
    auto saves = [&] {
        double start = bench::WallSeconds();
        for (int i = 0; i < kWritesPerSide; ++i) {
            SaveData::Instance().Coins += 1;
            Vorn_SaveLoad::SaveProgress();
        }
        return bench::WallSeconds() - start;
    };
    auto bare = [&] {
        double start = bench::WallSeconds();
        for (int i = 0; i < kWritesPerSide; ++i) BareWriteWithBackup(s.data.path, path, s.bytes);
        return bench::WallSeconds() - start;
    };
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (round++ % 2 == 0) {
            a = saves();
            b = bare();
        } else {
            b = bare();
            a = saves();
        }
        if (b > 0) ratios.push_back(a / b);
    }
    g_saveRatio = bench::Median(ratios);
    state.counters["ratio"] = g_saveRatio;
}

BENCHMARK(BM_SaveTurnAbout)->Unit(benchmark::kMillisecond)->Iterations(kSaveRounds);

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter& reporter) {
        vorn::bench::PrintFigure(
            "SaveProgress / its writes made bare: backup and file each to a temp file, synced, renamed (median round)",
            g_saveRatio, 1.5, true);
        char value[64];
        std::snprintf(value, sizeof value, "%.2f", reporter.Ratio("BM_SaveProgress", "BM_BareWriteWithBackup"));
        vorn::bench::PrintReported("  the same from separate repetitions", value, "reported", "reported");
        std::snprintf(value, sizeof value, "%.2f", reporter.Ratio("BM_SaveProgress", "BM_BareWriteRename"));
        vorn::bench::PrintReported("  against one bare write with no backup", value, "reported", "reported");
        g_stage.reset();
    });
}
