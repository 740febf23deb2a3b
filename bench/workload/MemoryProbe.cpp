/*
 * Reads memory figures from glibc's allocator statistics and from the Linux proc files of the
 * current process. Each call takes a fresh reading and nothing is cached.
 */
#include "workload/MemoryProbe.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace KavloBench {

namespace {

constexpr const char* kStatusFile = "/proc/self/status";
constexpr const char* kClearRefsFile = "/proc/self/clear_refs";
constexpr const char* kResetPeakCommand = "5";
constexpr const char* kResidentField = "VmRSS:";
constexpr const char* kPeakField = "VmHWM:";
constexpr std::size_t kKibibyte = 1024;

// A "<field> <n> kB" line of the status file, in bytes; 0 when it is missing.
std::size_t statusBytes(const std::string& field)
{
    std::ifstream status(kStatusFile);
    std::string line;
    while (std::getline(status, line)) {
        // The field includes its colon and must start the line; "VmRSS: 2048 kB" yields 2048 *
        // 1024 = 2097152 bytes.
        if (line.compare(0, field.size(), field) == 0) {
            std::istringstream value(line.substr(field.size()));
            std::size_t kib = 0;
            value >> kib;
            return kib * kKibibyte;
        }
    }
    return 0;
}

} // namespace

std::size_t MemoryProbe::HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd, not in uordblks, so both are
    // needed.
    return info.uordblks + info.hblkhd;
}

std::size_t MemoryProbe::Resident()
{
    return statusBytes(kResidentField);
}

std::size_t MemoryProbe::PeakResident()
{
    return statusBytes(kPeakField);
}

bool MemoryProbe::ResetPeak()
{
    std::ofstream clear(kClearRefsFile);
    if (!clear) {
        return false;
    }
    clear << kResetPeakCommand;
    // The stream buffers the command; flushing forces the write now, so that a refusal by the
    // kernel shows in the returned state.
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace KavloBench
