#pragma once
// ISceneDataReceiver: a component of a scene that takes the scene data a
// transition hands over. Implementations start their work and return at once;
// the transitioner awaits none of them.
#include <memory>

namespace DM {

class SceneData;

class ISceneDataReceiver {
public:
    virtual ~ISceneDataReceiver() = default;
    virtual void OnReceivedData(std::shared_ptr<SceneData> data) = 0;

protected:
    ISceneDataReceiver() = default;
    ISceneDataReceiver(const ISceneDataReceiver&) = default;
    ISceneDataReceiver& operator=(const ISceneDataReceiver&) = default;
};

} // namespace DM
