/*
 * Holds the rarely taken branches of the call boundary: acting on an armed fault before a call's
 * body runs, and turning an exception from that body into an error record.
 */
#include "api/ApiCall.h"

namespace graphicsdb {

namespace {
constexpr const char *kInjected = "injected failure";
constexpr const char *kNoMemory = "internal failure: ";
} // namespace

bool ApiCall::enterArmed(Context &context, const char *function)
{
    FaultInjector::Fault fault = context.faults().check(function);
    switch (fault.mode) {
    case FaultInjector::Mode::None:
        return true;
    case FaultInjector::Mode::Fail:
        context.errors().error(GRAPHICSDB_E_INJECTED, fault.message.empty() ? kInjected : fault.message);
        return false;
    case FaultInjector::Mode::Throw:
        // The one exception that ever leaves the library: asked for by a test.
        throw std::runtime_error(fault.message);
    }
    return true;
}

void ApiCall::internalFailure(Context &context)
{
    try {
        // Rethrows the exception the caller is handling to find its type, so this function may
        // only be called from inside a catch block; elsewhere a bare throw ends the process.
        throw;
    } catch (const std::exception &e) {
        context.errors().error(GRAPHICSDB_E_NO_MEMORY, kNoMemory + std::string(e.what()));
    } catch (...) {
        context.errors().error(GRAPHICSDB_E_NO_MEMORY, kNoMemory);
    }
}

} // namespace graphicsdb
