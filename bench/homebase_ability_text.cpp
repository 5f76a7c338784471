// Cost of filling an ability text: a long authored text with many
// placeholders over a handful of variables, each replaced everywhere.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/AbilityData.h"
#include "game/dialogue/AbilityTextUtil.h"

namespace {

std::shared_ptr<DM::AbilityData> MakeAbility(int variables) {
    auto ability = Engine::ScriptableObject::CreateInstance<DM::AbilityData>();
    for (int i = 0; i < variables; ++i) {
        auto variable = std::make_shared<DM::AbilityVariable>();
        variable->id = Engine::String("v" + std::to_string(i));
        variable->baseValue = i;
        ability->variables.push_back(variable);
    }
    return ability;
}

// range(0) placeholders cycling over eight variables, with words between them.
void BM_BuildTooltipString(benchmark::State& state) {
    const int placeholders = static_cast<int>(state.range(0));
    auto ability = MakeAbility(8);
    std::string text;
    for (int i = 0; i < placeholders; ++i) text += "deals [v" + std::to_string(i % 8) + "] damage, ";
    const Engine::String authored(text);
    const Engine::Ref<DM::AbilityData> ref(ability);
    for (auto _ : state) {
        Engine::Task<Engine::String> built = DM::AbilityTextUtil::BuildTooltipString(ref, authored, false);
        benchmark::DoNotOptimize(built.Result());
    }
    state.SetItemsProcessed(state.iterations() * placeholders);
}
BENCHMARK(BM_BuildTooltipString)->Arg(8)->Arg(64)->Arg(512);

} // namespace
