#pragma once

#include <cstddef>

namespace KavloBench {

// Memory figures of this process: heap bytes in use (the allocator's count), resident bytes and the
// peak of resident bytes (the kernel's count), which can be reset to the current value.
class MemoryProbe {
public:
    static std::size_t HeapInUse();
    static std::size_t Resident();
    static std::size_t PeakResident();
    // False where the kernel offers no reset; the peak is then the process's whole-life peak.
    static bool ResetPeak();
};

} // namespace KavloBench
