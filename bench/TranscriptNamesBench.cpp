#include "automation/TranscriptFiles.h"

#include <benchmark/benchmark.h>

using tellhaven::TranscriptFiles;

namespace {

// A title of nothing but dots, the worst case of the leading characters a file name loses: the
// cost grows with the title's length and no faster.
void cleanALongRunOfDots(benchmark::State& state) {
    const QString title = QString(int(state.range(0)), u'.') + "notes";
    for (auto _ : state) benchmark::DoNotOptimize(TranscriptFiles::clean(title));
    state.SetComplexityN(title.size());
}
BENCHMARK(cleanALongRunOfDots)->RangeMultiplier(4)->Range(64, 20000)->Complexity(benchmark::oN);

}  // namespace
