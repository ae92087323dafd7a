#include "automation/VoiceMemosLabels.h"

#include <benchmark/benchmark.h>

using tellhaven::VoiceMemosLabels;

namespace {

// The engine takes a stamp from each of up to eight rows on every check of its polling loops.
void stampOfATypicalRow(benchmark::State& state) {
    const QString row = "Weekly sync, 14 March 2025 at 09:12, 3:05, Transcription available";
    const QString title = "Weekly sync";
    for (auto _ : state) benchmark::DoNotOptimize(VoiceMemosLabels::stamp(row, title));
}
BENCHMARK(stampOfATypicalRow);

// A long title and a long row, to show the cost grows with the row's length and no faster.
void stampOfALongRow(benchmark::State& state) {
    const QString title = QString("Quarterly planning 会議 ").repeated(int(state.range(0)));
    const QString row = title + ", 14 March 2025 at 09:12, " + QString("part, ").repeated(int(state.range(0))) + "3:05";
    for (auto _ : state) benchmark::DoNotOptimize(VoiceMemosLabels::stamp(row, title));
    state.SetComplexityN(row.size());
}
BENCHMARK(stampOfALongRow)->RangeMultiplier(8)->Range(8, 4096)->Complexity(benchmark::oN);

}  // namespace

