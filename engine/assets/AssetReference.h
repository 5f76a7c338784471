#pragma once
// AssetReference: a serializable reference to an asset by its key (an address
// or a GUID; the runtime key is the text it was made from, so the two forms
// give different keys for the same asset). It loads through Addressables and
// keeps the handle of its own load (LoadAssetAsync, ReleaseAsset).
//
// In JSON a reference is its key as a string ("" when empty); copying one (as
// Instantiate does) copies the key, not a load.
#include <type_traits>

#include "engine/assets/Addressables.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(String guid);
    AssetReference(const AssetReference& other) : m_AssetGUID(other.m_AssetGUID) {}
    AssetReference& operator=(const AssetReference& other) {
        m_AssetGUID = other.m_AssetGUID;
        return *this;
    }
    virtual ~AssetReference();

    const String& AssetGUID() const noexcept { return m_AssetGUID; }
    virtual String RuntimeKey() const;
    // True when the key has the form of a GUID or names an asset of the catalogue.
    virtual bool RuntimeKeyIsValid() const;

    // The handle of this reference's own load (invalid before LoadAssetAsync and after ReleaseAsset).
    const AsyncOperationHandle<>& OperationHandle() const noexcept { return m_Operation; }
    bool IsValid() const noexcept { return m_Operation.IsValid(); }
    bool IsDone() const { return m_Operation.IsValid() && m_Operation.IsDone(); }
    // The loaded asset, or null.
    Ref<Object> Asset() const;

    // Loads the asset and keeps the handle; a second load without a release
    // logs an error and returns the handle it already has.
    template <class TObject>
    AsyncOperationHandle<TObject> LoadAssetAsync() {
        if (m_Operation.IsValid()) {
            LogAlreadyLoaded();
            return m_Operation.Convert<TObject>();
        }
        AsyncOperationHandle<TObject> handle = Addressables::LoadAssetAsync<TObject>(RuntimeKey());
        m_Operation = handle;
        return handle;
    }
    AsyncOperationHandle<SceneInstance> LoadSceneAsync(LoadSceneMode loadMode = LoadSceneMode::Single,
                                                       bool activateOnLoad = true, int32_t priority = 100);
    virtual AsyncOperationHandle<GameObject> InstantiateAsync(Vector3 position, Quaternion rotation,
                                                              Transform* parent = nullptr);
    virtual AsyncOperationHandle<GameObject> InstantiateAsync(Transform* parent = nullptr,
                                                              bool instantiateInWorldSpace = false);
    // Releases this reference's own load (a warning when there is none).
    virtual void ReleaseAsset();
    virtual void ReleaseInstance(const Ref<GameObject>& obj);

    // Whether an object or an asset path is acceptable for this reference.
    virtual bool ValidateAsset(Object* obj);
    virtual bool ValidateAsset(const String& path);

    String ToString() const;

protected:
    String m_AssetGUID = "";
    AsyncOperationHandle<> m_Operation;

private:
    static void LogAlreadyLoaded();
};

// A reference that accepts only assets of type TObject.
template <class TObject>
class AssetReferenceT : public AssetReference {
public:
    using AssetReference::AssetReference;

    AsyncOperationHandle<TObject> LoadAssetAsync() { return AssetReference::LoadAssetAsync<TObject>(); }
    bool ValidateAsset(Object* obj) override { return dynamic_cast<TObject*>(obj) != nullptr; }
    // No asset paths exist at run time.
    bool ValidateAsset(const String& path) override { return false; }
};

class AssetReferenceGameObject : public AssetReferenceT<GameObject> {
public:
    using AssetReferenceT<GameObject>::AssetReferenceT;
};

namespace Detail {
void WriteAssetReference(const AssetReference& reference, FieldWriter& writer);
void ReadAssetReference(AssetReference& reference, FieldReader& reader);
} // namespace Detail

// Every reference type is a field kind: its key as a JSON string.
template <class T>
    requires std::is_base_of_v<AssetReference, T>
struct FieldTrait<T> {
    static FieldKind Describe() {
        FieldKind kind = Detail::AssignedKind<T>(FieldCategory::Custom);
        kind.write = [](const void* field, FieldWriter& writer) {
            Detail::WriteAssetReference(*static_cast<const T*>(field), writer);
        };
        kind.read = [](void* field, FieldReader& reader) { Detail::ReadAssetReference(*static_cast<T*>(field), reader); };
        return kind;
    }
};

} // namespace Engine
