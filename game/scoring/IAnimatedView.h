#pragma once
// IAnimatedView: a panel of the results screen's reveal. Show plays the
// panel's entrance and ends with OperationCanceledException when the token is
// cancelled while it awaits one of its tweens; Skip puts the panel into its
// final state at once.
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace DM {

class IAnimatedView {
public:
    virtual ~IAnimatedView() = default;

    virtual Engine::Task<> Show(Engine::CancellationToken token) = 0;
    virtual void Skip() = 0;

protected:
    IAnimatedView() = default;
    IAnimatedView(const IAnimatedView&) = default;
    IAnimatedView& operator=(const IAnimatedView&) = default;
};

} // namespace DM
