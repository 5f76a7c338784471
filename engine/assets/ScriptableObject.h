#pragma once
// ScriptableObject: the base of data assets. A data asset's content file is a
// JSON object read strictly through the type registry (members by field name,
// any order, missing ones keep their defaults, unknown ones are errors); its references to other assets are
// their keys (a string, or {"$asset": key}), loaded with it. Its messages, each
// guarded: Awake then OnEnable once created (CreateInstance) or loaded;
// OnDisable then OnDestroy when destroyed (an unloaded asset is destroyed).
#include <memory>

#include "engine/core/Object.h"

namespace Engine {

class AssetLoadContext;

class ScriptableObject : public Object {
    ENGINE_TYPE(ScriptableObject, Object)
public:
    ~ScriptableObject() override;

    // A new instance, awake. The caller owns it (references to it are weak).
    template <class T>
        requires std::is_base_of_v<ScriptableObject, T>
    static std::shared_ptr<T> CreateInstance() {
        auto made = std::make_shared<T>();
        made->Wake();
        return made;
    }
    // A new instance of a registered data asset type; ArgumentException for other types.
    static std::shared_ptr<ScriptableObject> CreateInstance(const TypeInfo& type);

    // Engine side: Awake and OnEnable of a made or loaded instance (once).
    void Wake();

    // The asset-kind loader of data assets.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);

protected:
    ScriptableObject() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    void OnObjectDestroy() override;

    bool awoken_ = false;
    bool enabled_ = false;
};

} // namespace Engine
