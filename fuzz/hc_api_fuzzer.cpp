// libFuzzer target: the input is played straight into the graphics database by HcCallPlayer (option
// strings and HC_ calls), with the database's consistency checked after every call.
#include "FuzzInput.h"
#include "HcCallPlayer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KavloFuzz::FuzzInput input(data, size);
    KavloFuzz::HcCallPlayer player(input);
    player.Run();
    return 0;
}
