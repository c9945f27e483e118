// Loading and saving the settings store at 1 and 10 MB, in the two shapes a big store takes:
// many keys with a few values each, and one key with very many values. The End of the program
// is a batch of three hundred writes saved once. Both should grow linearly with the store.
// Run by hand (build in Release):
//   ./bench/skyvane_store_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/registry.h"

using namespace skyvane;
namespace fs = std::filesystem;

namespace {

enum Shape { ManyKeys = 0, OneKey = 1 };

// A well-formed store of about `bytes` bytes, written as the program writes it.
std::string storeText(std::size_t bytes, Shape shape) {
    RegTree tree;
    std::size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        const std::string key = shape == ManyKeys ? "Software\\Skyvane\\Control" + std::to_string(i / 8)
                                                  : std::string("Software\\Skyvane\\Big");
        const std::string name = "Value" + std::to_string(i);
        const std::string text = "text of value " + std::to_string(i) + " with \"quotes\" and \\";
        tree.setValue(key, name, RegValue::sz(text));
        size += name.size() + text.size() + (shape == ManyKeys ? 12 : 8);
    }
    return tree.serialize("HKEY_CURRENT_USER");
}

class StoreFolder {
public:
    StoreFolder(std::size_t bytes, Shape shape) {
        char pattern[] = "/tmp/skyvane-store-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        folders_ = {root_ / "config", root_ / "etc"};
        fs::create_directories(folders_.currentUser);
        std::ofstream(folders_.currentUser / RegFile::FileName, std::ios::binary) << storeText(bytes, shape);
    }
    ~StoreFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const RegistryFolders& folders() const { return folders_; }
    std::size_t fileBytes() const { return fs::file_size(folders_.currentUser / RegFile::FileName); }

private:
    fs::path root_;
    RegistryFolders folders_;
};

// What End writes: some three hundred values in forty keys, in one batch.
void writeLikeEnd(Registry& registry, int round) {
    RegistryBatch batch(registry);
    for (int control = 0; control < 40; ++control) {
        const std::string key = "Software\\Skyvane\\Control" + std::to_string(control);
        for (int value = 0; value < 8; ++value) {
            registry.writeString(HKEY_CURRENT_USER, key, "Value" + std::to_string(control * 8 + value),
                                 std::to_string(round));
        }
    }
    if (!batch.end()) std::abort();
}

void BM_StoreLoad(benchmark::State& state) {
    const StoreFolder store(static_cast<std::size_t>(state.range(0)) << 20, static_cast<Shape>(state.range(1)));
    for (auto _ : state) {
        Registry registry(store.folders());
        benchmark::DoNotOptimize(registry.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Big", "Value1", "D"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.fileBytes()));
}

void BM_StoreEnd(benchmark::State& state) {
    const StoreFolder store(static_cast<std::size_t>(state.range(0)) << 20, static_cast<Shape>(state.range(1)));
    Registry registry(store.folders());
    registry.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Big", "Value1", "D");
    int round = 0;
    for (auto _ : state) writeLikeEnd(registry, ++round);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.fileBytes()));
}

void BM_StoreStartAndEnd(benchmark::State& state) {
    const StoreFolder store(static_cast<std::size_t>(state.range(0)) << 20, static_cast<Shape>(state.range(1)));
    int round = 0;
    for (auto _ : state) {
        Registry registry(store.folders());
        registry.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Big", "Value1", "D");
        writeLikeEnd(registry, ++round);
    }
}

}  // namespace

BENCHMARK(BM_StoreLoad)->ArgsProduct({{1, 10}, {ManyKeys, OneKey}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreEnd)->ArgsProduct({{1, 10}, {ManyKeys, OneKey}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreStartAndEnd)->ArgsProduct({{10}, {ManyKeys, OneKey}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
