#pragma once

#include "api/Noise.h"

#include <string>
#include <unordered_map>

namespace graphicsdb {

// Makes the nth call of a named HC_ function fail (E_INJECTED) or throw std::runtime_error, so that
// callers' error paths can be exercised.
class FaultInjector {
public:
    enum class Mode { None, Fail, Throw };
    struct Fault {
        Mode mode = Mode::None;
        std::string message;
    };

    void arm(const std::string &function, long long nthCall, Mode mode, std::string message);
    void clear()
    {
        armed_.clear();
        Noise::set(Noise::kFaults, false);
    }
    bool empty() const { return armed_.empty(); }
    // Counts a call of function and says whether a fault fires on it.
    Fault check(const char *function);

private:
    struct Armed {
        long long remaining;
        Fault fault;
    };
    std::unordered_map<std::string, Armed> armed_;
};

} // namespace graphicsdb
