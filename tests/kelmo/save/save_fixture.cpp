/*
 * Registers the fields of the two save types and gives each test its own folder tree. SetUp points
 * the application's persistent data path into that tree, so the paths the save system builds land
 * there; TearDown restores the old path and removes the tree. The file helpers use the disk
 * directly, so tests can plant or inspect content without the save system.
 */
#include "save_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "kelmo/save/KeSaveSystem.h"

namespace SaveTests {

ENGINE_DEFINE_TYPE(TestSave, "Tests") {
    type.Field("level", &TestSave::level);
    type.Field("title", &TestSave::title);
    type.Field("items", &TestSave::items);
}

ENGINE_DEFINE_TYPE(UncreatableSave, "Tests") { type.Field("value", &UncreatableSave::value); }

void SaveFolderTest::SetUp() {
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be mutable; afterwards it
    // holds the created folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previousDataPath_ = Engine::Application::persistentDataPath();
    Engine::Application::persistentDataPath(Engine::String(root_ + "/data"));
    // The save folder itself is not made here.
    std::filesystem::create_directory(root_ + "/data");
}

void SaveFolderTest::TearDown() {
    Engine::Application::persistentDataPath(previousDataPath_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string SaveFolderTest::saveFolder() const { return Kelmo::SaveSystem::KeSaveSystem::GetSaveDirectoryPath().str(); }

void SaveFolderTest::WriteRaw(const std::string& fileName, const std::string& text) const {
    std::filesystem::create_directories(saveFolder());
    std::ofstream out(saveFolder() + "/" + fileName, std::ios::binary);
    out << text;
}

std::string SaveFolderTest::ReadRaw(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool SaveFolderTest::Exists(const std::string& path) const { return std::filesystem::exists(path); }

void SaveFolderTest::MakeFolder(const std::string& path) const { std::filesystem::create_directories(path); }

} // namespace SaveTests
