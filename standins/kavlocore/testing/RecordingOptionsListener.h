#pragma once

#include "kavlocore/IRenderingOptionsListener.h"

#include <functional>
#include <vector>

namespace KavloCore {
namespace Testing {

// Records each Notify, then runs an optional hook (which may change options, add or remove listeners).
class RecordingOptionsListener : public IRenderingOptionsListener {
public:
    using Hook = std::function<void(IRenderingOptions*)>;

    RecordingOptionsListener();
    ~RecordingOptionsListener() override;

    // The options each Notify reported, in order.
    const std::vector<IRenderingOptions*>& Notifications() const;
    int Count() const;
    IRenderingOptions* Last() const;
    void Reset();
    void SetHook(Hook hook);

protected:
    void Notify(IRenderingOptions* options) override;

private:
    std::vector<IRenderingOptions*> notifications_;
    Hook hook_;
};

} // namespace Testing
} // namespace KavloCore
