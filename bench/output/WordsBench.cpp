// The amount in words: InWords on a new value each call (the text is rebuilt)
// and on the same value (the kept text).
#include <benchmark/benchmark.h>

#include <array>

#include "output/words/InWord.h"

namespace {

// Amounts of every length, so that every triad and the kopecks are written.
constexpr std::array<double, 8> kAmounts = {0.5,      21.01,      345.67,       1234.5,
                                            98765.43, 2001000.02, 123456789.99, 987654321012.34};

void BM_InWordsNewValue(benchmark::State& state) {
    words::TInWord w;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.InWords(kAmounts[i]));
        i = (i + 1) % kAmounts.size();
    }
}
BENCHMARK(BM_InWordsNewValue);

void BM_InWordsLargest(benchmark::State& state) {
    words::TInWord w;
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.InWords(odd ? 999999999999.99 : 777777777777.77));
        odd = !odd;
    }
}
BENCHMARK(BM_InWordsLargest);

void BM_InWordsSameValue(benchmark::State& state) {
    words::TInWord w;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.InWords(1234.5));
    }
}
BENCHMARK(BM_InWordsSameValue);

void BM_Propis(benchmark::State& state) {
    words::TInWord w;
    const std::array<QString, 2> texts = {QStringLiteral("1234-5"), QStringLiteral("-300")};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(words::Propis(w, texts[i]));
        i ^= 1;
    }
}
BENCHMARK(BM_Propis);

}  // namespace

BENCHMARK_MAIN();
