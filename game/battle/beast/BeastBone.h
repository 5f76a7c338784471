#pragma once
// BeastBone: a node of the beast's hierarchy whose parts belong to the cores
// below it. Its linked bones die with it.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class DeathRecord;

class BeastBone : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastBone, MonoBehaviour)
public:
    BeastBone() = default;

    // Serialized: bones that will die when this bone dies.
    std::vector<Engine::Ref<BeastBone>> linkedBones;

    bool didDie() const { return didDie_; }
    bool isAlive() const { return !didDie_; }

    // `action` on every active T on root's object and its active descendants.
    template <class T>
    static void ExecuteOnChildComponents(const Engine::Component& root, const Engine::Action<Engine::Ref<T>>& action) {
        for (const auto& component : root.GetComponentsInChildren<T>()) action(component);
    }

    // Follows the links depth first and takes the linked bones' cores out of
    // the beast's destroyed cores. A cycle of links is malformed content: it
    // fails with InvalidOperationException naming the bone.
    Engine::Task<> Die(std::shared_ptr<DeathRecord> record);
    void Regenerate();

private:
    Engine::Task<> DieAlong(std::shared_ptr<DeathRecord> record, std::shared_ptr<std::vector<const void*>> path);

    bool didDie_ = false;
};

} // namespace DM
