#pragma once
// Component and data asset types the asset tests build content from, and a
// fixture that writes a small content folder under /tmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/TempFolder.h"
#include "support/EngineTest.h"

namespace AssetTests {

using namespace Engine;

class ItemData : public ScriptableObject {
    ENGINE_TYPE(ItemData, ScriptableObject)
public:
    String displayName;
    int32_t power = 1;
    Ref<ItemData> upgrade;
    AssetReferenceGameObject prefab;
    std::vector<Ref<ItemData>> parts;

    static inline int awakes = 0;
    static inline int enables = 0;
    static inline int disables = 0;
    static inline int destroys = 0;
    static void ResetCounts() { awakes = enables = disables = destroys = 0; }

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
};

class QuestData : public ScriptableObject {
    ENGINE_TYPE(QuestData, ScriptableObject)
public:
    int32_t order = 0;
};

// A prefab component with references into its own tree and to an asset.
class Spinner : public MonoBehaviour {
    ENGINE_TYPE(Spinner, MonoBehaviour)
public:
    float speed = 0.0f;
    Ref<Transform> pivot;
    Ref<Spinner> partner;
    Ref<GameObject> self;
    Ref<ItemData> item;
    std::vector<Ref<Transform>> marks;

    int awakeCount = 0;
    bool pivotReadyInAwake = false;
    static inline int destroyed = 0;

protected:
    void Awake() override {
        ++awakeCount;
        pivotReadyInAwake = pivot && pivot->parent() == transform();
    }
    void OnDestroy() override { ++destroyed; }
};

class Helper : public MonoBehaviour {
    ENGINE_TYPE(Helper, MonoBehaviour)
public:
    int32_t value = 0;
};

class Needy : public MonoBehaviour {
    ENGINE_TYPE(Needy, MonoBehaviour)
public:
    int32_t level = 0;
};

// A fresh content folder per test; the asset database points at it.
class ContentTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        ItemData::ResetCounts();
        Spinner::destroyed = 0;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }

    void Write(const std::string& relative, const std::string& text) { folder_.Write(relative, text); }
    // Writes the catalogue and points the database at the folder.
    void UseCatalogue(const std::string& json) {
        Write("catalogue.json", json);
        AssetDatabase::SetContentRoot(String(root_));
    }
    String At(const std::string& relative) const { return String(root_ + "/" + relative); }
    const std::string& root() const { return root_; }

private:
    Testing::TempFolder folder_{"dm_assets_test"};
    const std::string& root_ = folder_.root();
};

} // namespace AssetTests
