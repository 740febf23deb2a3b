/*
 * Keeps one countdown per function name and hands out its fault when the count runs out.
 */
#include "api/FaultInjector.h"

namespace graphicsdb {

void FaultInjector::arm(const std::string &function, long long nthCall, Mode mode, std::string message)
{
    armed_[function] = Armed{nthCall, Fault{mode, std::move(message)}};
    Noise::set(Noise::kFaults, true);
}

FaultInjector::Fault FaultInjector::check(const char *function)
{
    if (armed_.empty())
        return Fault{};
    auto it = armed_.find(function);
    if (it == armed_.end())
        return Fault{};
    // Armed with nthCall 3, the count goes 2, 1, 0 and the third call fires; 1 or less fires on
    // the next call.
    if (--it->second.remaining > 0)
        return Fault{};
    Fault fault = std::move(it->second.fault);
    armed_.erase(it);
    Noise::set(Noise::kFaults, !armed_.empty());
    return fault;
}

} // namespace graphicsdb
