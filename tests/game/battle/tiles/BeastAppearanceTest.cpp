// Beast appearance: materials by tile kind, overrides that propagation never
// overwrites, fresh barrier records, inactive and skipped tiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Material.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/BeastAppearance.h"
#include "game/battle/fight/BeastTileAppearance.h"
#include "game/data/BeastAppearanceData.h"
#include "support/LogCapture.h"
#include "TilesFixture.h"

namespace TileTests {
namespace {

using DM::BeastAppearance;
using DM::BeastAppearanceData;
using DM::BeastTileAppearance;
using DM::BeastTileMaterials;
using DM::Tile;
using DM::TileType;
using Engine::Material;
using MaterialRef = Ref<Material>;

// Builds a small beast, runs material propagation over it and reads the result back as material
// names. MakeKinds must come first, since it creates the appearance component and splits the
// mortar that Looks indexes; Propagate then sets the data and pushes it to the tiles. Names carry
// the data's prefix, so a string such as "own face / B scale mortar / own exterior" shows which
// source won for each mesh. The two vectors hold shared ownership of the materials and data made
// here until the fixture goes.
class BeastAppearanceTest : public BeastTilesTest {
protected:
    MaterialRef NewMaterial(const std::string& name) {
        // The shader is left empty because the tests compare materials by name and identity and
        // draw nothing.
        std::shared_ptr<Material> made = Material::New(Ref<Engine::Shader>());
        made->name(name);
        materials.push_back(made);
        return MaterialRef(made);
    }
    // Appearance data whose every material is named "<prefix> <role>".
    std::shared_ptr<BeastAppearanceData> NewData(const std::string& prefix) {
        auto data = Engine::ScriptableObject::CreateInstance<BeastAppearanceData>();
        data->exteriorMortarMaterial = NewMaterial(prefix + " exterior");
        data->barrierMortarMaterial = NewMaterial(prefix + " barrier mortar");
        auto fill = [&](BeastTileMaterials& m, const std::string& kind) {
            m.tileMaterial = NewMaterial(prefix + " " + kind);
            m.interiorMortarMaterial = NewMaterial(prefix + " " + kind + " mortar");
        };
        fill(data->scaleMaterials, "scale");
        fill(data->coreMaterials, "core");
        fill(data->solidMaterials, "solid");
        fill(data->altScaleMaterials, "alt");
        datas.push_back(data);
        return data;
    }
    // A beast of `count` tiles whose kinds are given, each tile with one interior and one exterior mortar mesh.
    void MakeKinds(const std::vector<TileType>& kinds) {
        MakeBeast(static_cast<int>(kinds.size()));
        appearance = beastObject->AddComponent<BeastAppearance>();
        // This material sits on the component, not in the appearance data, so barrier tiles show a
        // plain "barrier" with no prefix whichever data is propagated.
        appearance->barrierMaterial = NewMaterial("barrier");
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            tiles[i]->data()->type = kinds[i];
            // Two interior meshes are needed because the last one is moved to the exterior list,
            // leaving one in each. It is copied across before pop_back removes it.
            ASSERT_EQ(tiles[i]->interiorMortar.size(), 2u);
            tiles[i]->exteriorMortar.push_back(tiles[i]->interiorMortar.back());
            tiles[i]->interiorMortar.pop_back();
        }
    }
    static std::string Of(const Ref<DM::MeshGenerator>& mesh) {
        MaterialRef m = mesh->meshRenderer()->sharedMaterial();
        return m ? m->name().str() : std::string("<none>");
    }
    // "inner / interior / exterior" material names of tile i.
    std::string Looks(int i) const {
        const Ref<Tile>& tile = tiles[static_cast<std::size_t>(i)];
        return Of(tile->innerTile) + " / " + Of(tile->interiorMortar[0]) + " / " + Of(tile->exteriorMortar[0]);
    }
    void Propagate(const std::shared_ptr<BeastAppearanceData>& data) {
        appearance->appearanceData = Ref<BeastAppearanceData>(data);
        appearance->PropagateAllMaterials();
    }

    Ref<BeastAppearance> appearance;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<BeastAppearanceData>> datas;
};

TEST_F(BeastAppearanceTest, EachKindGetsItsOwnMaterials) {
    MakeKinds({TileType::Scale, TileType::Core, TileType::Barrier, TileType::Solid, TileType::AltScale});
    Propagate(NewData("A"));
    EXPECT_EQ(Looks(0), "A scale / A scale mortar / A exterior");
    EXPECT_EQ(Looks(1), "A core / A core mortar / A exterior");
    EXPECT_EQ(Looks(2), "barrier / A barrier mortar / A exterior");
    EXPECT_EQ(Looks(3), "A solid / A solid mortar / A exterior");
    EXPECT_EQ(Looks(4), "A alt / A alt mortar / A exterior");
    // Propagation adds the per-tile component itself, with the shared data and a blank override
    // record, so later code can fill in an override without creating the record.
    for (const auto& tile : tiles) {
        auto own = tile->GetComponent<BeastTileAppearance>();
        ASSERT_TRUE(own) << "added to every tile it reached";
        EXPECT_EQ(own->appearanceData, appearance->appearanceData);
        ASSERT_TRUE(own->materialOverrides) << "an empty override record is made";
        EXPECT_FALSE(own->materialOverrides->tileMaterial);
    }
}

TEST_F(BeastAppearanceTest, AnOverrideIsKeptAndTheRestIsPropagated) {
    MakeKinds({TileType::Scale});
    auto own = tiles[0]->gameObject()->AddComponent<BeastTileAppearance>();
    own->materialOverrides = std::make_shared<BeastTileMaterials>();
    own->materialOverrides->tileMaterial = NewMaterial("own face");
    // The mesh gets the override by hand, so the check after Propagate shows whether propagation
    // left that slot alone.
    tiles[0]->innerTile->meshRenderer()->sharedMaterial(own->materialOverrides->tileMaterial);
    Propagate(NewData("A"));
    EXPECT_EQ(Looks(0), "own face / A scale mortar / A exterior");

    // The exterior override is a field of the component, not part of materialOverrides. Going from
    // data A to B then changes just the interior mortar.
    own->exteriorMortarMaterial = NewMaterial("own exterior");
    tiles[0]->exteriorMortar[0]->meshRenderer()->sharedMaterial(own->exteriorMortarMaterial);
    Propagate(NewData("B"));
    EXPECT_EQ(Looks(0), "own face / B scale mortar / own exterior");
}

TEST_F(BeastAppearanceTest, ASecondPropagationReplacesWhatIsNotOverridden) {
    MakeKinds({TileType::Core});
    Propagate(NewData("A"));
    auto second = NewData("B");
    Propagate(second);
    EXPECT_EQ(Looks(0), "B core / B core mortar / B exterior");
    EXPECT_EQ(tiles[0]->GetComponent<BeastTileAppearance>()->appearanceData, Ref<BeastAppearanceData>(second));
}

TEST_F(BeastAppearanceTest, EmptyPropagatedMaterialsLeaveTheMeshesAlone) {
    MakeKinds({TileType::Solid});
    Propagate(NewData("A"));
    auto sparse = NewData("B");
    // Blanks both materials of the solid kind, and the next line the exterior one, so B has
    // nothing to give this tile. The meshes keep A's materials, yet the tile's record still moves
    // on to B.
    sparse->solidMaterials = BeastTileMaterials();
    sparse->exteriorMortarMaterial = MaterialRef();
    Propagate(sparse);
    EXPECT_EQ(Looks(0), "A solid / A solid mortar / A exterior");
    EXPECT_EQ(tiles[0]->GetComponent<BeastTileAppearance>()->appearanceData, Ref<BeastAppearanceData>(sparse));
}

TEST_F(BeastAppearanceTest, BarrierRecordsAreFreshOnEveryRead) {
    MakeKinds({TileType::Barrier, TileType::Barrier});
    appearance->appearanceData = Ref<BeastAppearanceData>(NewData("A"));
    std::shared_ptr<BeastTileMaterials> first = appearance->barrierMaterials();
    std::shared_ptr<BeastTileMaterials> second = appearance->barrierMaterials();
    // Compares the pointers: two reads must give two objects, or the change made to the first
    // below would show in the second.
    ASSERT_NE(first, second);
    EXPECT_EQ(first->tileMaterial, appearance->barrierMaterial);
    EXPECT_EQ(first->interiorMortarMaterial, appearance->appearanceData->barrierMortarMaterial);
    first->tileMaterial = NewMaterial("changed");
    EXPECT_EQ(second->tileMaterial, appearance->barrierMaterial) << "changing one record leaves the other";
    EXPECT_EQ(appearance->barrierMaterials()->tileMaterial, appearance->barrierMaterial);

    // Run after one record was altered, to show that the "changed" material does not reach either
    // barrier tile.
    appearance->PropagateAllMaterials();
    EXPECT_EQ(Looks(0), "barrier / A barrier mortar / A exterior");
    EXPECT_EQ(Looks(1), "barrier / A barrier mortar / A exterior");
}

TEST_F(BeastAppearanceTest, InactiveTilesAndUnknownKindsAreSkipped) {
    MakeKinds({TileType::Scale, TileType::Scale, TileType::Scale});
    tiles[1]->gameObject()->SetActive(false);
    // Tile 2 stays active, so its unknown kind is the one reason to skip it, while tile 1 has a
    // known kind and is skipped for being inactive. Neither gets a material or a
    // BeastTileAppearance.
    tiles[2]->data()->type = static_cast<TileType>(7);
    Propagate(NewData("A"));
    EXPECT_EQ(Looks(0), "A scale / A scale mortar / A exterior");
    EXPECT_EQ(Looks(1), "<none> / <none> / <none>");
    EXPECT_FALSE(tiles[1]->GetComponent<BeastTileAppearance>());
    EXPECT_EQ(Looks(2), "<none> / <none> / <none>");
    EXPECT_FALSE(tiles[2]->GetComponent<BeastTileAppearance>());
}

TEST_F(BeastAppearanceTest, TileDataWithoutATileIsSkipped) {
    MakeKinds({TileType::Scale});
    Ref<GameObject> loose = GameObject::New("Loose data");
    // Placed under the beast like a real part of it, but with no Tile on the object. The real tile
    // must still get its materials, so the stray data may not stop the pass.
    loose->transform()->SetParent(beastObject->transform(), false);
    loose->AddComponent<DM::TileData>();
    Propagate(NewData("A"));
    EXPECT_EQ(Looks(0), "A scale / A scale mortar / A exterior");
    EXPECT_FALSE(loose->GetComponent<BeastTileAppearance>());
}

TEST_F(BeastAppearanceTest, WithoutDataNothingIsPropagated) {
    MakeKinds({TileType::Scale});
    // The capture has to exist before the call to count its warning. Propagate is bypassed because
    // it would set the data this test leaves out.
    Testing::LogCapture log;
    appearance->PropagateAllMaterials();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(Looks(0), "<none> / <none> / <none>");
}

TEST_F(BeastAppearanceTest, ApplyMaterialsPutsTheTilesOwnMaterialsOnWithoutConditions) {
    MakeKinds({TileType::Scale});
    Propagate(NewData("A"));
    auto own = tiles[0]->GetComponent<BeastTileAppearance>();
    own->materialOverrides->interiorMortarMaterial = NewMaterial("own mortar");
    own->ApplyMaterials();
    EXPECT_EQ(Looks(0), "<none> / own mortar / <none>");
}

} // namespace
} // namespace TileTests
