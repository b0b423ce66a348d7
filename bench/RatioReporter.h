#pragma once
// Keeps each benchmark's time per iteration so that a suite can print its figures as ratios to
// the bare baseline measured in the same run. With repetitions the median stands for the run: the
// machine may be shared, and the median shrugs off the odd slow repetition.
//
// Figures are printed as one line each, "FIGURE<TAB>name<TAB>value<TAB>target<TAB>verdict", which
// scripts/bench collects into its table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;  // real (wall) time per iteration
    std::map<std::string, double> cpu;  // this thread's processor time per iteration
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            // Kept in nanoseconds whatever unit the benchmark prints in.
            double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            ns[r.benchmark_name()] = r.GetAdjustedRealTime() * toNs;
            cpu[r.benchmark_name()] = r.GetAdjustedCPUTime() * toNs;
            for (auto& [k, c] : r.counters) counters[r.benchmark_name()][k] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of the repetitions when there were some, else the single run; 0 when missing.
    double Time(const std::string& name) const {
        const auto* run = Find(ns, name);
        return run ? *run : 0;
    }
    double CpuTime(const std::string& name) const {
        const auto* run = Find(cpu, name);
        return run ? *run : 0;
    }
    double Counter(const std::string& name, const std::string& counter) const {
        const auto* run = Find(counters, name);
        if (!run) return 0;
        auto c = run->find(counter);
        return c == run->end() ? 0 : c->second;
    }
    // A run by its name: "X" alone, or the median of "X/iterations:N/repeats:M" and the like.
    template <class Map>
    static const typename Map::mapped_type* Find(const Map& runs, const std::string& name) {
        static const std::string kMedian = "_median";
        for (auto& [key, value] : runs) {
            if (key.size() <= name.size() + kMedian.size() || key.rfind(name + "/", 0) != 0) continue;
            if (key.compare(key.size() - kMedian.size(), kMedian.size(), kMedian) != 0) continue;
            // What follows the name must be settings only ("repeats:5"), not more arguments.
            std::string rest = key.substr(name.size() + 1, key.size() - name.size() - 1 - kMedian.size());
            bool settings = rest.find("repeats:") != std::string::npos;
            for (std::size_t at = 0; settings && at <= rest.size();) {
                std::size_t end = rest.find('/', at);
                if (end == std::string::npos) end = rest.size();
                if (rest.substr(at, end - at).find(':') == std::string::npos) settings = false;
                at = end + 1;
            }
            if (settings) return &value;
        }
        auto it = runs.find(name);
        return it == runs.end() ? nullptr : &it->second;
    }
    // frame / bare in wall time (for work other threads or the disk do), or 0 when either is missing.
    double Ratio(const std::string& frame, const std::string& bare) const {
        double f = Time(frame), b = Time(bare);
        return f > 0 && b > 0 ? f / b : 0;
    }
    // frame / bare in this thread's processor time: single-threaded work on a shared machine,
    // where the wall clock also counts the time other programs had the core.
    double CpuRatio(const std::string& frame, const std::string& bare) const {
        double f = CpuTime(frame), b = CpuTime(bare);
        return f > 0 && b > 0 ? f / b : 0;
    }
};

// A figure that should stay at or under its target (ratios), or at or over it (rates).
inline void PrintFigure(const char* name, double value, double target, bool atMost, const char* unit = "") {
    bool ok = value > 0 && (atMost ? value <= target : value >= target);
    std::printf("FIGURE\t%s\t%.2f%s\t%s %.1f%s\t%s\n", name, value, unit, atMost ? "<=" : ">=", target, unit,
                value <= 0 ? "NOT MEASURED"
                    : ok   ? "ok"
                           : "MISSED");
    std::fflush(stdout);
}

// A figure with no target, or a yes/no check.
inline void PrintReported(const char* name, const std::string& value, const std::string& target,
                          const std::string& verdict) {
    std::printf("FIGURE\t%s\t%s\t%s\t%s\n", name, value.c_str(), target.c_str(), verdict.c_str());
    std::fflush(stdout);
}

// A bench program's main: runs the benchmarks the command line selects with the ratio reporter,
// then prints the figures that `figures` works out from their runs.
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& figures) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    figures(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vorn::bench
