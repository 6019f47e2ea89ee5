// pennyfield-bench's entry: Google Benchmark's own, after two settings every benchmark must see
// before the first GL context of the process is made. Mesa's software rasteriser runs on one thread
// (LP_NUM_THREADS=0: a frame's raster is done on the thread that finishes it, so a frame's figure is
// its cost on one core), and the contexts are offscreen. Either may be set otherwise in the
// environment; the figures' context lists the rasteriser threads they ran with.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::AddCustomContext("LP_NUM_THREADS", getenv("LP_NUM_THREADS"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
