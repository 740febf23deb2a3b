#pragma once

#include "KavloHoopsExport.h"

#include <exception>
#include <utility>

namespace KavloHoops {

// Writes an exception that escaped a wrapped graphics call to the host's debug stream.
KAVLOHOOPS_API void ReportCaughtException(const std::exception& e);
KAVLOHOOPS_API void ReportUnknownException();

// Runs a graphics call so that no exception leaves it: what it throws is reported on the host's
// debug stream and swallowed. Answers whether the call finished normally.
template <typename Call>
bool CallReportingExceptions(Call&& call)
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& e) {
        ReportCaughtException(e);
    } catch (...) {
        ReportUnknownException();
    }
    return false;
}

} // namespace KavloHoops
