// convert_tables: converts the designers' raw rows (data/raw/*.csv) into the tables the game loads
// (data/tables/*.json), after checking them with the scene layout and the player profile.
//
//   convert_tables [--data DIR] [--check]
//
// --check converts in memory only and fails when the tables on disk differ from the raw rows.
#include <iostream>
#include <string>

#include "game/data/TableConverter.h"

int main(int argc, char** argv) {
    std::string dataDir = GK_DATA_DIR;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            checkOnly = true;
        } else if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else {
            std::cerr << "usage: convert_tables [--data DIR] [--check]\n";
            return 2;
        }
    }
    return TableConverter::Run(dataDir, checkOnly, std::cout, std::cerr);
}
