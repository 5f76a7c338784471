// Writes the first fighting beast's prefab document.
//
//   gen_battle_kit <content folder>
//
// The file goes to <content folder>/prefabs/battle/beast/TestBeast.json.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "tools/battlekit/BattleKit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_battle_kit <content folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path content(argv[1]);
        if (!std::filesystem::is_directory(content)) {
            std::fprintf(stderr, "gen_battle_kit: %s is not a folder\n", argv[1]);
            return 2;
        }
        // The pattern generator works on a scene object.
        Engine::PlayerLoop::BeginPlay();
        DM::Tools::BattleKit kit;
        kit.Build();
        const std::string text = kit.Document();
        const std::size_t tiles = kit.hexes.size();
        kit = DM::Tools::BattleKit();
        Engine::PlayerLoop::StopPlay();
        const std::filesystem::path file = content / DM::Tools::BattleKitLayout::kFile;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::fprintf(stderr, "gen_battle_kit: could not write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s (%zu tiles)\n", file.string().c_str(), tiles);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_battle_kit: %s\n", Engine::DescribeException(e).c_str());
        return 1;
    }
}
