#pragma once
// One table for every benchmark program: each keeps the figure of every benchmark it ran (the median of
// its repetitions when repeated, in CPU time, which a busy machine disturbs less than the clock on the
// wall), prints the usual console report, and then one row a figure, plus rows for the ratios of figures
// measured side by side in the same run. `./bench` gathers the rows of every program into one table.
//
// A row is "|figure|value|ratio|target" on a line of its own; the file named by WRIGHT_BENCH_TABLE, when
// set, gets the rows too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchtable {

struct Figure {
    double ms = 0;              // CPU time a benchmark iteration
    double itemsPerSecond = 0;  // when the benchmark counts items
    std::map<std::string, double> counters;
};

class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, Figure> figures;
    std::vector<std::string> order;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!median && !single)
                continue;
            std::string name = r.run_name.str();
            name = name.substr(0, name.find("/iterations:"));
            name = name.substr(0, name.find("/repeats:"));
            Figure f;
            f.ms = r.GetAdjustedCPUTime() * ToMs(r.time_unit);
            for (const auto& [key, counter] : r.counters)
                f.counters[key] = counter.value;
            if (auto it = r.counters.find("items_per_second"); it != r.counters.end())
                f.itemsPerSecond = it->second.value;
            if (!figures.count(name))
                order.push_back(name);
            figures[name] = f;
        }
    }

    const Figure* Find(const std::string& name) const {
        auto it = figures.find(name);
        return it == figures.end() ? nullptr : &it->second;
    }

private:
    static double ToMs(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1;
        case benchmark::kSecond: return 1e3;
        }
        return 1;
    }
};

inline void Row(const std::string& figure, const std::string& value, const std::string& ratio = "",
                const std::string& target = "") {
    const std::string line = "|" + figure + "|" + value + "|" + ratio + "|" + target + "\n";
    std::fputs(line.c_str(), stdout);
    if (const char* file = std::getenv("WRIGHT_BENCH_TABLE")) {
        if (FILE* out = std::fopen(file, "a")) {
            std::fputs(line.c_str(), out);
            std::fclose(out);
        }
    }
}

inline std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A figure as a row: a rate where the benchmark counts items, else its time.
inline void FigureRow(const std::string& program, const std::string& name, const Figure& f) {
    if (f.itemsPerSecond > 0)
        Row(program + " " + name, Format("%.2f M/s", f.itemsPerSecond / 1e6));
    else
        Row(program + " " + name, Format(f.ms < 1 ? "%.4f ms" : "%.2f ms", f.ms));
}

// Runs the benchmarks asked for on the command line, prints every figure as a row, then the rows that
// `ratios` adds from the figures.
inline int Run(int argc, char** argv, const std::function<void(const Reporter&)>& ratios = {}) {
    std::string program = argv[0];
    program = program.substr(program.find_last_of('/') + 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const std::string& name : reporter.order)
        FigureRow(program, name, reporter.figures.at(name));
    if (ratios)
        ratios(reporter);
    benchmark::Shutdown();
    return 0;
}

// "a / b" of two figures' times, or nothing when either is missing.
inline void TimeRatioRow(const Reporter& r, const std::string& figure, const std::string& a,
                         const std::string& b, const std::string& target = "") {
    const Figure* fa = r.Find(a);
    const Figure* fb = r.Find(b);
    if (!fa || !fb || fb->ms <= 0)
        return;
    Row(figure, Format("%.3f ms", fa->ms), Format("%.2fx", fa->ms / fb->ms), target);
}

// The rate of a against that of b.
inline void RateRatioRow(const Reporter& r, const std::string& figure, const std::string& a,
                         const std::string& b, const std::string& target = "") {
    const Figure* fa = r.Find(a);
    const Figure* fb = r.Find(b);
    if (!fa || !fb || fb->itemsPerSecond <= 0)
        return;
    Row(figure, Format("%.2f M/s", fa->itemsPerSecond / 1e6),
        Format("%.2f", fa->itemsPerSecond / fb->itemsPerSecond), target);
}

} // namespace benchtable

#define WRIGHT_BENCHMARK_MAIN()                                                                              \
    int main(int argc, char** argv) { return benchtable::Run(argc, argv); }
