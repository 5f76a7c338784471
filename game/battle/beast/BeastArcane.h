#pragma once
// BeastArcane: an arcane beast's glyph groups. A core is invulnerable while a
// scale of its glyph lives; killing every scale of a glyph opens its cores,
// and a regrown scale closes them again.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Dictionary.h"
#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace DM {

class BeastCore;
class BeastScale;
class DeathRecord;
class Entity;
class GlyphTile;

class BeastArcane : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastArcane, MonoBehaviour)
public:
    // Members by object identity: a destroyed part keeps its own slot.
    struct IdentityEqual {
        template <class T>
        bool operator()(const Engine::Ref<T>& a, const Engine::Ref<T>& b) const noexcept {
            return a.identity() == b.identity();
        }
    };
    template <class T>
    using RefSet = Engine::HashSet<Engine::Ref<T>, std::hash<Engine::Ref<T>>, IdentityEqual>;
    using CoreSet = RefSet<BeastCore>;
    using ScaleSet = RefSet<BeastScale>;

    BeastArcane() = default;

    // Groups by glyph key, built at Start.
    Engine::Dictionary<Engine::String, std::shared_ptr<CoreSet>> coresByGlyph;
    Engine::Dictionary<Engine::String, std::shared_ptr<ScaleSet>> scalesByGlyph;

    // Sets every grouped core's invulnerability from its group's living scales.
    void UpdateCores();
    static bool IsScaleAlive(const Engine::Ref<BeastScale>& scale);
    // Takes the glyph tile's scale out of every group, without updating the cores.
    void RemoveGlyph(Engine::Ref<GlyphTile> glyphTile);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> OnScaleDie(std::shared_ptr<DeathRecord> record);
    Engine::Task<> OnScaleResurrect();
    void Subscribe(const Engine::Ref<Entity>& entity);
    void Unsubscribe(const Engine::Ref<Entity>& entity);
    void DropScale(const Engine::Ref<BeastScale>& scale);

    // Everything subscribed to, for the clean-up.
    Engine::List<Engine::Ref<Entity>> subscribedEntities_;
    Engine::List<Engine::Ref<GlyphTile>> subscribedGlyphs_;
};

} // namespace DM
