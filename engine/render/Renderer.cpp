/*
 * Keeps the state a renderer would draw with and computes its world box. Methods that change
 * m_Materials finish with Hold, which rebuilds the owning pointers from that list, so new code
 * that edits the list must call it too. material() swaps a private copy into the first slot and
 * reuses it while it stays there.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Renderer, "Engine") {
    type.Field("materials", &Renderer::m_Materials, FieldAccess::Private);
    type.Field("sortingLayerID", &Renderer::m_SortingLayerID, FieldAccess::Private);
    type.Field("sortingOrder", &Renderer::m_SortingOrder, FieldAccess::Private);
    type.AfterRead(&Renderer::AfterFieldsRead);
}

Renderer::~Renderer() = default;

void Renderer::Hold() {
    held_.clear();
    for (const auto& m : m_Materials) held_.push_back(m.lock());
    // The instance stays only while this renderer still uses it.
    if (instance_ && std::none_of(held_.begin(), held_.end(), [&](const auto& h) { return h == instance_; })) {
        instance_.reset();
    }
}

void Renderer::AfterFieldsRead() {
    Hold();
    // Runs the raw value just read through the setter, so a stored 40000 becomes 32767.
    sortingOrder(m_SortingOrder);
}

Ref<Material> Renderer::sharedMaterial() const { return m_Materials.empty() ? Ref<Material>() : m_Materials.front(); }

void Renderer::sharedMaterial(const Ref<Material>& value) {
    if (m_Materials.empty()) m_Materials.push_back(value);
    else m_Materials.front() = value;
    Hold();
}

std::vector<Ref<Material>> Renderer::sharedMaterials() const { return m_Materials; }

void Renderer::sharedMaterials(const std::vector<Ref<Material>>& value) {
    m_Materials = value;
    Hold();
}

Ref<Material> Renderer::material() {
    Ref<Material> shared = sharedMaterial();
    Material* m = shared.get();
    if (!m) return {};
    // A repeat call returns the copy already in the first slot; without this test the name would
    // grow to "Stone (Instance) (Instance)".
    if (instance_ && instance_.get() == m) return shared;
    auto copy = Material::New(*m);
    copy->name(m->name() + " (Instance)");
    Ref<Material> ref(copy);
    // Only the first slot changes. The copy goes into the list before Hold, which locks it and
    // releases an earlier instance_ that no slot uses any more; instance_ takes the new copy after
    // that.
    m_Materials.front() = ref;
    Hold();
    instance_ = copy;
    held_.front() = copy;
    return ref;
}

std::vector<Ref<Material>> Renderer::materials() {
    if (!m_Materials.empty()) material();
    return m_Materials;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& properties) {
    if (properties.isEmpty()) block_.reset();
    else block_ = properties.properties();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest) const {
    dest.Clear();
    if (block_) dest.properties() = *block_;
}

String Renderer::sortingLayerName() const {
    String name = SortingLayer::IDToName(m_SortingLayerID);
    return name.IsNull() ? String("") : name;
}

void Renderer::sortingLayerName(const String& value) {
    // NameToID gives 0 both for Default and for an unknown name, so Default is told apart by its
    // text.
    if (String::IsNullOrEmpty(value) || (value != String("Default") && SortingLayer::NameToID(value) == 0)) {
        Debug::LogWarning("Sorting layer '" + value + "' does not exist; renderer '" + name() + "' uses Default.", this);
        m_SortingLayerID = 0;
        return;
    }
    m_SortingLayerID = SortingLayer::NameToID(value);
}

void Renderer::sortingOrder(int32_t value) {
    m_SortingOrder = std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

Bounds Renderer::ToWorld(const Bounds& local) const {
    const Transform* t = transform();
    Vector3 lo = local.min();
    Vector3 hi = local.max();
    // Starts from corner 0, so the world origin is not pulled in. The bits of i pick the other
    // corners: 5 (binary 101) is hi.x, lo.y, hi.z. Two corners would not do under rotation: a flat
    // 2 by 2 square turned 45 degrees about z has lo and hi both at x = 0, yet spans about -1.41
    // to 1.41.
    Bounds world(t->TransformPoint(lo), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        world.Encapsulate(t->TransformPoint(corner));
    }
    return world;
}

Bounds Renderer::bounds() const { return ToWorld(localBounds()); }

} // namespace Engine
