/*
 * Discards output while reporting full success, so writing here does not put a stream into an
 * error state.
 */
#include "NullStreamBuffer.h"

namespace KavloCore {

NullStreamBuffer::int_type NullStreamBuffer::overflow(int_type c)
{
    // Returning eof would signal failure, so an eof argument is mapped to some other value.
    return traits_type::not_eof(c);
}

std::streamsize NullStreamBuffer::xsputn(const char_type*, std::streamsize count)
{
    return count;
}

} // namespace KavloCore
