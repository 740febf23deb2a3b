#pragma once

#include "graphicsdb/embedding.h"

#include <string>
#include <vector>

namespace graphicsdb {

// One place where every failure and warning is recorded: kept as the last error, counted, remembered for
// the journal entry of the current call, and passed to the embedding application's handler.
class ErrorChannel {
public:
    // Starts a new call of a library function; records made until the next beginCall carry its name (a
    // call that cannot report need not begin: ApiCall::runQuick). Runs for nearly every call, so what the
    // last call recorded is only forgotten when it recorded something.
    void beginCall(const char *function)
    {
        function_ = function;
        if (callRecorded_) {
            callCodes_.clear();
            callFailed_ = false;
            callRecorded_ = false;
        }
    }
    const char *function() const { return function_; }

    void error(int code, const std::string &message) { report(GRAPHICSDB_ERROR, code, message); }
    // An error whose message ends with a value (a key, an index) in decimal. Out of line: building the
    // message in place would give a calling path that seldom fails a stack frame of its own.
    [[gnu::noinline, gnu::cold]] void error(int code, const char *message, long long value);
    void warning(int code, const std::string &message) { report(GRAPHICSDB_WARNING, code, message); }
    void report(int severity, int code, const std::string &message);

    // Codes reported since beginCall, in order.
    const std::vector<int> &callCodes() const { return callCodes_; }
    bool callFailed() const { return callFailed_; }

    bool last(GraphicsDb_Error &out) const;
    long long count() const { return count_; }
    void clear();
    void setHandler(GraphicsDb_Error_Handler handler, void *user)
    {
        handler_ = handler;
        user_ = user;
    }

private:
    const char *function_ = "";
    std::vector<int> callCodes_;
    bool callFailed_ = false;
    bool callRecorded_ = false;   // whether callCodes_ has anything since beginCall
    bool hasLast_ = false;
    GraphicsDb_Error last_{};
    long long count_ = 0;
    GraphicsDb_Error_Handler handler_ = nullptr;
    void *user_ = nullptr;
};

} // namespace graphicsdb
