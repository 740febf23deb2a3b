/*
 * Keeps the pointers given to Notify in order of arrival, without owning them, and passes each on
 * to the hook if one is set.
 */
#include "kavlocore/testing/RecordingOptionsListener.h"

#include <utility>

namespace KavloCore {
namespace Testing {

RecordingOptionsListener::RecordingOptionsListener() = default;

RecordingOptionsListener::~RecordingOptionsListener() = default;

const std::vector<IRenderingOptions*>& RecordingOptionsListener::Notifications() const
{
    return notifications_;
}

int RecordingOptionsListener::Count() const
{
    return static_cast<int>(notifications_.size());
}

// Null can also mean that a null pointer was reported; Count tells the two apart.
IRenderingOptions* RecordingOptionsListener::Last() const
{
    return notifications_.empty() ? nullptr : notifications_.back();
}

void RecordingOptionsListener::Reset()
{
    notifications_.clear();
}

void RecordingOptionsListener::SetHook(Hook hook)
{
    hook_ = std::move(hook);
}

void RecordingOptionsListener::Notify(IRenderingOptions* options)
{
    // Recorded before the hook runs, so nested notifications from the hook come after this one.
    notifications_.push_back(options);
    if (hook_) {
        hook_(options);
    }
}

} // namespace Testing
} // namespace KavloCore
