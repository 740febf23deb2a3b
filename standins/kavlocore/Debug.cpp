/*
 * Provides the library's debug stream, which starts out writing to the buffer of std::cerr, and an
 * atomic flag for throwing, false at first.
 */
#include "kavlocore/Debug.h"

#include "NullStreamBuffer.h"

#include <atomic>
#include <iostream>

namespace KavloCore {

namespace {

std::atomic<bool> allowThrow{false};

NullStreamBuffer& discardingBuffer()
{
    // Built at first use and kept until the program ends.
    static NullStreamBuffer buffer;
    return buffer;
}

} // namespace

std::ostream dbg(std::cerr.rdbuf());

std::streambuf* SetDebugStreamBuffer(std::streambuf* buffer)
{
    // Null silences the stream. The former buffer is returned, so a caller can put it back.
    return dbg.rdbuf(buffer != nullptr ? buffer : &discardingBuffer());
}

bool GetAllowThrow()
{
    return allowThrow.load();
}

void SetAllowThrow(bool allow)
{
    allowThrow.store(allow);
}

} // namespace KavloCore
