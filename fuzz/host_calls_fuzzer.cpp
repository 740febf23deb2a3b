// libFuzzer target: the input is a stream of host calls on the back-end's public interfaces, played by
// HostCallSession with the invariants checked after every call.
#include "FuzzInput.h"
#include "HostCallSession.h"

#include "kavlocore/Debug.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The back-end's debug lines are expected output here; keep them off the fuzzer's console.
    KavloCore::SetDebugStreamBuffer(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KavloFuzz::FuzzInput input(data, size);
    KavloFuzz::HostCallSession session(input);
    session.Run();
    return 0;
}
