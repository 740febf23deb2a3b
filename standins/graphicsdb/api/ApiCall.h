#pragma once

#include "api/Context.h"

#include <new>
#include <stdexcept>
#include <string>

namespace graphicsdb {

// The boundary of every HC_ function: names the call for error records, counts it for fault
// injection, turns internal failures into E_NO_MEMORY with the function's failure result, and writes
// the journal entry. `describe` builds the argument text and runs only while the journal is on.
class ApiCall {
public:
    template <class R, class Describe, class Body>
    static R run(const char *function, R failure, Describe describe, Body &&body)
    {
        Context &context = Context::instance();
        if (!enter(context, function))
            return finish(context, function, describe, failure);
        R result = failure;
        try {
            result = body(context.database());
        } catch (...) {
            internalFailure(context);
            result = failure;
        }
        return finish(context, function, describe, result);
    }

    template <class Describe, class Body>
    static void runVoid(const char *function, Describe describe, Body &&body)
    {
        Context &context = Context::instance();
        if (enter(context, function)) {
            try {
                body(context.database());
            } catch (...) {
                internalFailure(context);
            }
        }
        if (context.journal().enabled())
            recordVoid(context, function, describe);
    }

    // The common case of a call that runs for every vertex of a mesh, done without a stack frame: while
    // nothing makes noise (see Noise), a body that does the whole call and answers true is all there is
    // to it, as run would record nothing more. False, with nothing changed, sends the caller the general
    // way (run or runVoid), which then starts the call afresh. The body must not throw. Such a call
    // reports nothing, so it neither names itself in the error channel nor forgets what the last call
    // recorded: every report comes from a call that began with beginCall, which does both, and the codes
    // are read only for that call's journal entry.
    template <class Body>
    static bool runQuick(Body &&body)
    {
        if (Noise::any())
            return false;
        return body(Context::currentDatabase());
    }

private:
    // False when an injected failure replaces the call; throws when an injected exception does. Inline,
    // so that a call costs a few instructions at the boundary while nothing is armed.
    static bool enter(Context &context, const char *function)
    {
        context.errors().beginCall(function);
        return context.faults().empty() || enterArmed(context, function);
    }
    static bool enterArmed(Context &context, const char *function);
    static void internalFailure(Context &context);

    template <class R, class Describe>
    static R finish(Context &context, const char *function, const Describe &describe, R result)
    {
        if (context.journal().enabled())
            record(context, function, describe, result);
        return result;
    }
    // The journal entries, out of line: their strings would otherwise give every call a stack frame. The
    // argument text travels by value, so that the calling path never needs it in memory.
    template <class R, class Describe>
    [[gnu::noinline, gnu::cold]] static void record(Context &context, const char *function, Describe describe,
                                                     R result)
    {
        context.journal().record(function, describe().str(), std::to_string(result), context.errors().callCodes());
    }
    template <class Describe>
    [[gnu::noinline, gnu::cold]] static void recordVoid(Context &context, const char *function, Describe describe)
    {
        context.journal().record(function, describe().str(), std::string(), context.errors().callCodes());
    }
};

} // namespace graphicsdb
