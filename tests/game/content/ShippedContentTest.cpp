// The shipped scene documents read as the game reads them: strictly, so a
// misspelt member or one of the wrong kind in any scene fails here, naming the
// file, the object and the member. (Every other asset of the catalogue goes
// through the same strict loaders in CoverageTest.EveryAssetLoads.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/json/Json.h"
#include "support/ContentDir.h"
#include "support/EngineTest.h"

namespace ContentTests {
namespace {

using namespace Engine;

class ShippedContentTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        EngineTest::SetUp();
        AssetDatabase::SetContentRoot(String(DM_CONTENT_DIR));
    }
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }

    // Builds the scene document at `path` through the scene builder's reader,
    // then discards what it made before anything wakes: the test reads the
    // document, it does not play the scene.
    void BuildScene(const std::string& address, const String& path, std::vector<std::string>& failures) {
        const String name("Read " + address);
        SceneManager::Register({name, -1, String("Read/" + address), [&failures, path, address](Scene scene) {
                                    try {
                                        Detail::BuildSceneDocument(path, scene.handle());
                                    } catch (const std::exception& e) {
                                        failures.push_back("scene '" + address + "': " + DescribeException(e).str());
                                        return;
                                    }
                                    for (const Ref<GameObject>& root : scene.GetRootGameObjects())
                                        Object::DestroyImmediate(Ref<Object>(root));
                                }});
        SceneManager::LoadScene(name);
        Step();
    }
};

TEST_F(ShippedContentTest, EverySceneDocumentBuildsStrictly) {
    const String root(DM_CONTENT_DIR);
    const String cataloguePath = Path::Combine(root, "catalogue.json");
    const JsonValue catalogue = Json::Parse(File::ReadAllText(cataloguePath).view(), cataloguePath);
    std::vector<std::string> failures;
    bool any = false;
    for (const JsonValue& entry : catalogue.at("assets")) {
        if (entry.value("type", "") != CatalogueEntry::kSceneType) continue;
        any = true;
        BuildScene(entry.at("address").get<std::string>(), Path::Combine(root, String(entry.at("file").get<std::string>())),
                   failures);
    }
    EXPECT_TRUE(any) << "the catalogue lists no scene";
    std::string report;
    for (const std::string& f : failures) report += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " scene documents do not read:" << report;
}

} // namespace
} // namespace ContentTests
