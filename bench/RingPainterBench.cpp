#include "panels/RingPainter.h"
#include "panels/RingVisualizer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tellhaven;

namespace {

// Levels in 0...1 whose spokes are all dots (0) or about half lines (1) or all lines (2).
std::vector<float> levelsOf(std::int64_t loudness) {
    std::vector<float> levels(48);
    for (int k = 0; k < 48; ++k)
        levels[k] = loudness == 0 ? 0.02f : loudness == 1 ? float(std::abs(std::sin(k * 0.37))) : 0.6f + 0.4f * float(k % 2);
    return levels;
}

}  // namespace

// One frame of the full-size ring as the panel draws it while recording, the ring turning on.
// Twenty seconds of frames go first: the painter keeps the dots it has drawn.
static void ringFrame(benchmark::State& state) {
    const std::vector<float> levels = levelsOf(state.range(0));
    QImage device(240, 240, QImage::Format_ARGB32_Premultiplied);
    RingPainter ring;
    double t = 800'000'000;
    auto frame = [&] {
        t += 1.0 / 30;
        const auto spokes = RingVisualizer::spokes(levels, t, 0);
        double longest = 0;
        for (const RingSpoke& spoke : spokes) longest = std::max(longest, spoke.length);
        QPainter painter(&device);
        ring.paint(painter, {120, 120}, 1, RingVisualizer::radius + longest + RingPainter::lineWidth / 2, spokes);
    };
    for (int i = 0; i < 600; ++i) frame();
    for (auto _ : state) frame();
}
BENCHMARK(ringFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
