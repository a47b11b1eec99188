// The times of a benchmark's iterations, for their median: on a shared machine an iteration now
// and then takes several times as long as the others, which moves a mean of ten far more than
// anything the program does.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class Samples
{
public:
    void Add(double seconds) { fSeconds.push_back(seconds); }

    // Times what runs from the start to the end of the returned object's life.
    class Timing
    {
    public:
        explicit Timing(Samples& samples)
            : fSamples(samples), fStart(std::chrono::steady_clock::now())
        {
        }
        ~Timing()
        {
            fSamples.Add(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count());
        }

    private:
        Samples& fSamples;
        std::chrono::steady_clock::time_point fStart;
    };

    // The median in milliseconds as the counter "median_ms", which the table uses.
    void Report(benchmark::State& state)
    {
        if (fSeconds.empty())
            return;
        std::sort(fSeconds.begin(), fSeconds.end());
        const size_t middle = fSeconds.size() / 2;
        const double median = fSeconds.size() % 2 != 0
                                  ? fSeconds[middle]
                                  : (fSeconds[middle - 1] + fSeconds[middle]) / 2;
        state.counters["median_ms"] = median * 1000;
    }

private:
    std::vector<double> fSeconds;
};

} // namespace bench
