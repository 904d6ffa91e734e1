// Google Benchmark figures for the scoring and one whole test through the flow.
#include "QuestUnit.h"
#include "ScaleScore.h"
#include "TestFlow.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The flow's effects with nothing behind them: what is left is the flow itself.
class NoWindows : public TWindowEffects {
public:
    void EnableOption(int, bool) override {}
    void ShowMostPrompt() override {}
    void ShowLeastPrompt() override {}
    void SetItemText(const std::vector<std::string>& Lines) override
    {
        // Keeps the compiler from dropping the lines as unused, so the work of building them stays
        // in the measured time.
        benchmark::DoNotOptimize(Lines.data());
    }
    void ShowQuestionScreen() override {}
    void ShowStartScreen() override {}
    void ShowInstruction() override {}
    void ShowResults(const std::string& NS, const std::string&, const std::string&) override
    {
        benchmark::DoNotOptimize(NS.data());
    }
    void SetAdminChecked(bool) override {}
    void CloseMainWindow() override {}
};

// Fills the shared Answers once, before the timed loop; one iteration then scores three keys, so
// the reported time covers three ScaleScore calls.
void BM_ScaleScore(benchmark::State& state)
{
    // A fixed seed gives the same answers on each run, so the figures can be compared.
    std::mt19937 rng(1);
    for (TAnswer& a : Answers) {
        a.Most = static_cast<TOption>(rng() % 3);
        // Adding 1 or 2 modulo 3 makes Least differ from Most: Most 2 with 2 added gives 4 % 3 =
        // 1.
        a.Least = static_cast<TOption>((a.Most + 1 + rng() % 2) % 3);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScaleScore(KeyNS));
        benchmark::DoNotOptimize(ScaleScore(KeyVD));
        benchmark::DoNotOptimize(ScaleScore(KeyND));
    }
}
BENCHMARK(BM_ScaleScore);

void BM_WholeTest(benchmark::State& state)
{
    NoWindows w;
    // Done once, untimed; each iteration begins with StartTest instead.
    ResetTestFlow();
    for (auto _ : state) {
        StartTest(w);
        for (int i = 0; i < QuestCount; ++i) {
            // Two clicks per item, so one iteration makes 2 * QuestCount clicks.
            Button1Click(w, KeyNS[i]);
            Button1Click(w, KeyND[i]);
        }
    }
}
BENCHMARK(BM_WholeTest);

} // namespace

BENCHMARK_MAIN();
