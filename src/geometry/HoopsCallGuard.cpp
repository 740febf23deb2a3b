/*
 * Writes one line per caught exception to the host's debug stream, with the message when the
 * exception derives from std::exception.
 */
#include "geometry/HoopsCallGuard.h"

#include "kavlocore/Debug.h"

#include <ostream>

namespace KavloHoops {

namespace {

const char* const kExceptionPrefix = "EXCEPTION: ";
const char* const kUnknownException = "UNKNOWN EXCEPTION: ";

} // namespace

void ReportCaughtException(const std::exception& e)
{
    KavloCore::dbg << kExceptionPrefix << e.what() << std::endl;
}

void ReportUnknownException()
{
    KavloCore::dbg << kUnknownException << std::endl;
}

} // namespace KavloHoops
