/*
 * Ties a serializable asset key to the handle of the load made through it. Loads and
 * instantiations pass RuntimeKey, which derived classes may override, to Addressables. Load
 * handles are kept in m_Operation, which Asset and ReleaseAsset work on; instantiation handles go
 * only to the caller, so ReleaseAsset does not touch them.
 */
#include "engine/assets/AssetReference.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Debug.h"
#include "engine/io/Guid.h"
#include "engine/json/FieldReader.h"
#include "engine/json/FieldWriter.h"

namespace Engine {

// Null becomes the empty string, so an empty reference has a single form.
AssetReference::AssetReference(String guid) : m_AssetGUID(guid.IsNull() ? String("") : std::move(guid)) {}

AssetReference::~AssetReference() = default;

String AssetReference::RuntimeKey() const { return m_AssetGUID; }

bool AssetReference::RuntimeKeyIsValid() const {
    String key = RuntimeKey();
    if (String::IsNullOrEmpty(key)) return false;
    Guid parsed;
    // Text shaped like a GUID passes even when the catalogue lacks it; other text must be the key
    // of a catalogued asset.
    return Guid::TryParse(key, parsed) || Detail::FindSlot(key) != nullptr;
}

Ref<Object> AssetReference::Asset() const {
    // Validity is tested first because IsDone and Result throw on an invalid handle. A failed load
    // passes both tests and yields its empty result, so it reads as null too.
    if (!m_Operation.IsValid() || !m_Operation.IsDone()) return {};
    return m_Operation.Result();
}

void AssetReference::LogAlreadyLoaded() {
    Debug::LogError("Attempting to load an AssetReference that has already been loaded; its handle is its OperationHandle.");
}

AsyncOperationHandle<SceneInstance> AssetReference::LoadSceneAsync(LoadSceneMode loadMode, bool activateOnLoad,
                                                                   int32_t priority) {
    AsyncOperationHandle<SceneInstance> handle = Addressables::LoadSceneAsync(RuntimeKey(), loadMode, activateOnLoad, priority);
    m_Operation = handle;
    return handle;
}

AsyncOperationHandle<GameObject> AssetReference::InstantiateAsync(Vector3 position, Quaternion rotation, Transform* parent) {
    return Addressables::InstantiateAsync(RuntimeKey(), position, rotation, parent);
}

AsyncOperationHandle<GameObject> AssetReference::InstantiateAsync(Transform* parent, bool instantiateInWorldSpace) {
    return Addressables::InstantiateAsync(RuntimeKey(), parent, instantiateInWorldSpace);
}

void AssetReference::ReleaseAsset() {
    if (!m_Operation.IsValid()) {
        Debug::LogWarning("Cannot release the asset of reference '" + m_AssetGUID + "': it is not loaded.");
        return;
    }
    Addressables::Release(m_Operation);
    // The operation can outlive this release, through other references or because it is still
    // running, so the handle is dropped here to make this reference read as not loaded at once.
    m_Operation = AsyncOperationHandle<>();
}

void AssetReference::ReleaseInstance(const Ref<GameObject>& obj) { Addressables::ReleaseInstance(obj); }

bool AssetReference::ValidateAsset(Object*) { return true; }

bool AssetReference::ValidateAsset(const String&) { return true; }

String AssetReference::ToString() const { return "[" + m_AssetGUID + "]"; }

void Detail::WriteAssetReference(const AssetReference& reference, FieldWriter& writer) {
    // Writes the stored text rather than RuntimeKey, so an override does not change what is saved.
    writer.value() = reference.AssetGUID().str();
}

void Detail::ReadAssetReference(AssetReference& reference, FieldReader& reader) {
    const JsonValue& v = reader.value();
    // Null reads as the empty key, just like "". Assignment copies only the key, so m_Operation is
    // left as it was.
    if (v.is_null()) reference = AssetReference();
    else if (v.is_string()) reference = AssetReference(String(v.get_ref<const std::string&>()));
    else reader.Fail("an asset key (a string) or null");
}

} // namespace Engine
