// A program that works on the settings store in a folder, for the tests that kill it:
//   store_writer save FOLDER VALUES   saves VALUES values again and again, each save a whole
//                                     generation (every value "<generation>-<i>-" and 200
//                                     letters, generations 2 and 1 in turn), until killed
//   store_writer start FOLDER         starts as the program does: reads the store once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "settings/registry.h"

using namespace skyvane;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    Registry registry(RegistryFolders{argv[2], {}});
    if (mode == "start") {
        registry.readString(HKEY_CURRENT_USER, "Software\\Skyvane\\Programm", "Directory", "NO");
        return 0;
    }
    if (mode != "save" || argc < 4) return 2;
    const int values = std::atoi(argv[3]);
    // Tells the test that the saves begin.
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (int generation = 2;; generation = 3 - generation) {
        RegistryBatch batch(registry);
        for (int i = 0; i < values; ++i) {
            registry.writeString(HKEY_CURRENT_USER, "Software\\Skyvane\\Control" + std::to_string(i / 50),
                                 "Value" + std::to_string(i),
                                 std::to_string(generation) + "-" + std::to_string(i) + "-" + std::string(200, 'x'));
        }
        if (!batch.end()) return 1;
    }
}
