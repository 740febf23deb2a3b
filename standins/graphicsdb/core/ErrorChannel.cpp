/*
 * Turns each failure or warning into one fixed-size record, keeps it as the last error and hands
 * it to the handler. Both error overloads end in report, which stamps the record with the function
 * name given to beginCall.
 */
#include "core/ErrorChannel.h"

#include <cstring>

namespace graphicsdb {

namespace {
void copyBounded(char *out, std::size_t capacity, const char *text)
{
    std::size_t n = std::strlen(text);
    // One byte is kept for the terminator: a text of 10 characters in a field of 8 keeps its first
    // 7.
    if (n >= capacity)
        n = capacity - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}
} // namespace

void ErrorChannel::error(int code, const char *message, long long value)
{
    error(code, message + std::to_string(value));
}

void ErrorChannel::report(int severity, int code, const std::string &message)
{
    GraphicsDb_Error record{};
    record.severity = severity;
    record.code = code;
    copyBounded(record.function, sizeof record.function, function_);
    copyBounded(record.message, sizeof record.message, message.c_str());
    last_ = record;
    hasLast_ = true;
    ++count_;
    callCodes_.push_back(code);
    callRecorded_ = true;
    if (severity == GRAPHICSDB_ERROR)
        callFailed_ = true;
    // Called last, so that a handler asking for last() or count() already finds this record.
    if (handler_)
        handler_(&record, user_);
}

bool ErrorChannel::last(GraphicsDb_Error &out) const
{
    if (!hasLast_)
        return false;
    out = last_;
    return true;
}

void ErrorChannel::clear()
{
    hasLast_ = false;
    last_ = GraphicsDb_Error{};
    count_ = 0;
}

} // namespace graphicsdb
