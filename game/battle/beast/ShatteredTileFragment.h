#pragma once
// ShatteredTileFragment: a destroyed tile's face cut into pieces that fly
// away from the impact, slow down, shrink and go back to their pool, plus a
// particle burst at the tile. The cutting draws from the seeded generator in
// a fixed order (each halving's normal, then its point; then each piece's
// shrink time), so one seed gives one result.
//
// Each piece's mesh is made for it and released when the piece goes back to
// its pool, so a shatter leaves nothing behind.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Plane.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/beast/FragmentData.h"

namespace Kelmo {
class PrefabPool;
}

namespace DM {

class Tile;
class DamageRecord;
class BattleEffects;

class ShatteredTileFragment : public Engine::MonoBehaviour {
    ENGINE_TYPE(ShatteredTileFragment, MonoBehaviour)
public:
    // A pass stops cutting once its new list holds this many pieces.
    static constexpr int32_t kFragmentsPerPass = 5;

    ShatteredTileFragment() = default;

    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::MeshFilter> meshFilter;
    Engine::Vector3 velocity;
    float drag = 0.0f;
    float age = 0.0f;
    float holdTime = 1.0f;
    float shrinkTime = 1.0f;

    // The fight's effects (the fight manager's, else the scene's), or null.
    static Engine::Ref<BattleEffects> FindEffects();
    // The whole effect for a tile killed by `damage` (which may be empty).
    static void ShatterTile(const Engine::Ref<Tile>& tile, const std::shared_ptr<DamageRecord>& damage);
    // The tile's face in world space as one fragment; a mirrored tile keeps
    // its winding.
    static FragmentData WholeFragment(const Engine::Ref<Tile>& tile);
    // The cutting passes: 7 for a kind-3 hit, else 2.
    static std::vector<FragmentData> Cut(FragmentData whole, int32_t kind);
    // Two halves through a random plane, each only when it holds a triangle,
    // the positive side first.
    static std::vector<FragmentData> SplitFragmentInHalf(const FragmentData& f);
    static void SplitTriangle(FragmentData& lone, FragmentData& other, Engine::Vector3 a, Engine::Vector3 b,
                              Engine::Vector3 c, const Engine::Plane& plane);
    static Engine::Vector3 FindCut(Engine::Vector3 from, Engine::Vector3 to, const Engine::Plane& plane);
    static std::shared_ptr<Engine::Mesh> CreateMesh(const FragmentData& f, Engine::Vector3 origin);
    static int32_t GetOrAddVertexToList(std::vector<Engine::Vector3>& list, Engine::Vector3 v);
    static Engine::Ref<ShatteredTileFragment> SpawnShatteredTileFragment(const FragmentData& f,
                                                                        const std::shared_ptr<DamageRecord>& damage,
                                                                        Engine::Vector3 velocity);

    void Show(Engine::Vector3 position, const std::shared_ptr<Engine::Mesh>& mesh,
              const std::shared_ptr<DamageRecord>& damage, Engine::Vector3 velocity);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Kelmo::PrefabPool> pool_;
};

} // namespace DM
