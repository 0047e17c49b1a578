// Microbenchmarks of the two pieces of work the menu does for every line.
#include <benchmark/benchmark.h>

#include <string>

#include "menu/choice.h"
#include "text/literal.h"

namespace {

// Two- and three-byte UTF-8 characters, both quotes, a tab, a backslash and 0xff, a byte that
// UTF-8 never uses, precede 40 plain letters.
const std::string mixed_line = "caf\xc3\xa9 it's a \"test\"\t\\ \xe4\xb8\x80\xff " + std::string(40, 'x');

void BM_LiteralNotation(benchmark::State& state) {
    const std::string line(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(zelvane::literal_notation(line));
    // Bytes per second, unlike time per call, can be compared across the three lengths.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LiteralNotation)->Arg(16)->Arg(300)->Arg(1 << 20);

void BM_LiteralNotationMixed(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zelvane::literal_notation(mixed_line));
}
BENCHMARK(BM_LiteralNotationMixed);

// The limit stays 200 while the line grows from 300 bytes to 64 MiB, so the two times show whether
// cost follows the whole line.
void BM_ConversionMessagePrefix(benchmark::State& state) {
    const std::string line(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(zelvane::literal_notation_prefix(line, 200));
}
BENCHMARK(BM_ConversionMessagePrefix)->Arg(300)->Arg(64 << 20);

void BM_ReadChoice(benchmark::State& state) {
    // The bytes d9 a3 are U+0663, the Arabic-Indic digit three.
    const std::string lines[] = {"3", "  7  ", "abc", "", std::string(30, '9'), "\xd9\xa3", "1_0", "3.5"};
    for (auto _ : state) {
        for (const std::string& line : lines) benchmark::DoNotOptimize(zelvane::read_choice(line, 7));
    }
    // The 8 is the number of entries in `lines` and must change with them.
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_ReadChoice);

void BM_ReadChoiceManyDigits(benchmark::State& state) {
    const std::string digits(static_cast<std::size_t>(state.range(0)), '9');
    for (auto _ : state) benchmark::DoNotOptimize(zelvane::read_choice(digits, 7));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadChoiceManyDigits)->Arg(10'000'000);

}  // namespace

BENCHMARK_MAIN();
