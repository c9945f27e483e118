// The store when the program is killed in the middle of a save: a child process saves a large
// store over and over and is killed with SIGKILL at a random moment. Afterwards the store is
// one whole generation, the one before or the one being saved, and the next start leaves no
// file of the interrupted save behind. SKYVANE_STORE_KILL_TRIALS sets the number of trials
// (scripts/store-kill.sh runs a hundred).
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/registry.h"
#include "support/store_files.h"

namespace skyvane {
namespace {

namespace fs = std::filesystem;

// About 500 kB of store, in long values: most of the writer's time goes into saving.
constexpr int Values = 2000;

std::string valueText(int generation, int i) {
    return std::to_string(generation) + "-" + std::to_string(i) + "-" + std::string(200, 'x');
}

// Runs the writer; returns its process id, once it has begun to save when waitForSaving.
pid_t spawnWriter(const std::vector<std::string>& arguments, bool waitForSaving) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        static std::string program = STORE_WRITER;
        argv.push_back(program.data());
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (waitForSaving) {
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
        }
    }
    ::close(out[0]);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// The generation every value of the store holds; 0 when values are missing or mixed.
int wholeGeneration(const RegTree::ParseResult& parsed) {
    int generation = -1;
    int count = 0;
    for (const auto& [folded, key] : parsed.tree.keys()) {
        for (const RegTree::NamedValue& v : key.values) {
            const std::string& text = v.value.text;
            const int g = text.empty() ? 0 : text[0] - '0';
            if (generation == -1) generation = g;
            if (g != generation || text != valueText(g, std::atoi(v.name.c_str() + 5))) return 0;
            ++count;
        }
    }
    return count == Values ? generation : 0;
}

// The store with every value of that generation, in the layout the writer saves.
std::string storeOfGeneration(int generation) {
    RegTree tree;
    for (int i = 0; i < Values; ++i) {
        tree.setValue("Software\\Skyvane\\Control" + std::to_string(i / 50), "Value" + std::to_string(i),
                      RegValue::sz(valueText(generation, i)));
    }
    return tree.serialize("HKEY_CURRENT_USER");
}

int trials() {
    const char* configured = std::getenv("SKYVANE_STORE_KILL_TRIALS");
    const int n = configured != nullptr ? std::atoi(configured) : 0;
    return n > 0 ? n : 20;
}

TEST(StoreKill, AKilledSaveLeavesAWholeStoreAndTheNextStartNoTemporaryFile) {
    test::TempFolder temp;
    const fs::path folder = temp.path() / "skyvane";
    const fs::path store = folder / RegFile::FileName;
    std::mt19937 random(std::random_device{}());
    // A save of this store takes some 10 to 50 ms; the writer's first begins at once.
    std::uniform_int_distribution<int> delayMs(0, 150);
    test::writeFile(store, storeOfGeneration(1));

    int leftBehind = 0;
    std::vector<int> generations(3, 0);
    for (int trial = 0; trial < trials(); ++trial) {
        const pid_t writer = spawnWriter({"save", folder.string(), std::to_string(Values)}, true);
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        const int status = waitFor(writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the writer ended on its own";

        const RegTree::ParseResult parsed = RegTree::parse(test::readFile(store).value_or(""), "HKEY_CURRENT_USER");
        EXPECT_EQ(parsed.damagedLines, 0) << "trial " << trial;
        const int generation = wholeGeneration(parsed);
        EXPECT_NE(generation, 0) << "trial " << trial << ": the store is missing, cut or mixed";
        ++generations[static_cast<std::size_t>(generation)];

        bool stray = false;
        for (const std::string& name : test::folderEntries(folder)) stray = stray || name != RegFile::FileName;
        leftBehind += stray ? 1 : 0;

        // The next start; the file it finds left over is older than that program.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(waitFor(spawnWriter({"start", folder.string()}, false)), 0);
        const std::vector<std::string> after = test::folderEntries(folder);
        EXPECT_TRUE(after.empty() || after == std::vector<std::string>{RegFile::FileName})
            << "trial " << trial << ": " << (after.empty() ? "" : after.back());
    }
    std::printf("%d trials: killed during a save (file left behind) %d times; store of generation 1: %d, 2: %d\n",
                trials(), leftBehind, generations[1], generations[2]);
}

}  // namespace
}  // namespace skyvane
