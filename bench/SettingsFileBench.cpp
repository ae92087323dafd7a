#include "platform/linux/QSettingsPreferences.h"
#include "support/VirtualScheduler.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tellhaven;

namespace {

// Start-up's first read of a settings file that holds one value Qt spells in its own encoding,
// of the given size: the value is passed over unread, so the cost stays that of the file's bytes
// and the memory that of one short line, however large the value. `/usr/bin/time -v` on
// `--benchmark_filter=firstReadOfAFileWithAnEncodedValue/104857600` shows the memory.
void firstReadOfAFileWithAnEncodedValue(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tellhaven.ini");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no settings file");
        file.write("[General]\nneverPromptApps=@Variant(\\0\\0\\0\\f\\0\\0\\0\\x1");
        file.write(QByteArray(state.range(0), 'x'));
        file.write(")\nnudgeLengthMinutes=45\n");
    }
    VirtualScheduler scheduler;
    QString current = path;
    int run = 0;
    for (auto _ : state) {
        // A new name each time: QSettings keeps what it read of a name while the file seems unchanged.
        state.PauseTiming();
        const QString next = path + QString::number(++run);
        QFile::rename(current, next);
        current = next;
        state.ResumeTiming();
        QSettingsPreferences prefs(scheduler.main(), current);
        benchmark::DoNotOptimize(prefs.doubleValue("nudgeLengthMinutes"));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(firstReadOfAFileWithAnEncodedValue)
    ->RangeMultiplier(100)
    ->Range(1 << 10, 100 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
