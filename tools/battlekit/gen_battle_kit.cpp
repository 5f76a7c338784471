// Writes the first fighting beast's prefab document and the tutorial beast's
// (the same kit with the tutorial's highlight data).
//
//   gen_battle_kit <content folder>
//
// The files go to <content folder>/prefabs/battle/beast/TestBeast.json and
// TutorialBeast.json.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
        std::vector<std::pair<const char*, std::string>> documents;
        documents.emplace_back(DM::Tools::BattleKitLayout::kFile, kit.Document());
        kit.MakeTutorial();
        documents.emplace_back(DM::Tools::BattleKitLayout::kTutorialFile, kit.Document());
        const std::size_t tiles = kit.hexes.size();
        kit = DM::Tools::BattleKit();
        Engine::PlayerLoop::StopPlay();
        // Both documents are made before either is written, so a failure leaves the pair as it was.
        for (const auto& [name, text] : documents) {
            const std::filesystem::path file = content / name;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << text;
            out.close();
            if (!out) {
                std::fprintf(stderr, "gen_battle_kit: could not write %s\n", file.string().c_str());
                return 1;
            }
            std::printf("wrote %s (%zu tiles)\n", file.string().c_str(), tiles);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_battle_kit: %s\n", Engine::DescribeException(e).c_str());
        return 1;
    }
}
