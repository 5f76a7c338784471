// Writes every beast of the bestiary: its prefab document and, for beasts
// whose controller the kit makes, the controller and its clips.
//
//   gen_battle_kit <content folder>
//
// Files go under the content folder at the paths the recipes name. Each one
// must also be listed in the folder's catalogue.json; the lines of any that
// are missing are printed, to be added by hand.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/json/Json.h"
#include "tools/battlekit/BattleKit.h"
#include "tools/battlekit/Bestiary.h"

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
        // The pattern generator works on scene objects.
        Engine::PlayerLoop::BeginPlay();
        std::vector<DM::Tools::KitFile> files;
        std::vector<std::string> summary;
        for (const DM::Tools::BeastRecipe& recipe : DM::Tools::Bestiary()) {
            DM::Tools::BattleKit kit(recipe);
            try {
                kit.Build();
                for (DM::Tools::KitFile& f : kit.Files()) files.push_back(std::move(f));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "gen_battle_kit: %s: %s\n", recipe.name.c_str(), Engine::DescribeException(e).c_str());
                return 1;
            }
            summary.push_back(recipe.name + " (" + std::to_string(kit.cells.size()) + " tiles)");
        }
        Engine::PlayerLoop::StopPlay();

        // Every file is made before any is written, so a failure leaves the content as it was.
        for (const DM::Tools::KitFile& f : files) {
            const std::filesystem::path path = content / f.file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << f.text;
            out.close();
            if (!out) {
                std::fprintf(stderr, "gen_battle_kit: could not write %s\n", path.string().c_str());
                return 1;
            }
        }
        for (const std::string& line : summary) std::printf("wrote %s\n", line.c_str());
        std::printf("%zu files\n", files.size());

        std::ifstream catalogueFile(content / "catalogue.json", std::ios::binary);
        std::stringstream text;
        text << catalogueFile.rdbuf();
        const Engine::JsonValue catalogue = Engine::JsonValue::parse(text.str());
        std::set<std::string> listed;
        for (const auto& entry : catalogue["assets"]) listed.insert(entry.value("address", "") + "|" + entry.value("file", ""));
        int missing = 0;
        for (const DM::Tools::KitFile& f : files) {
            if (listed.count(f.address + "|" + f.file)) continue;
            if (missing++ == 0) std::printf("missing from catalogue.json:\n");
            std::printf("        {\"address\": \"%s\", \"type\": \"%s\", \"file\": \"%s\", \"labels\": [\"battle\", \"%s\"]},\n",
                        f.address.c_str(), f.type.c_str(), f.file.c_str(),
                        f.type == "Engine.GameObject" ? "beast" : f.type == "DM.BattleConfig" ? "test" : "animation");
        }
        return missing == 0 ? 0 : 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_battle_kit: %s\n", Engine::DescribeException(e).c_str());
        return 1;
    }
}
