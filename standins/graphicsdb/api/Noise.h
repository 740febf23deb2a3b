#pragma once

namespace graphicsdb {

// What makes a call leave a trace at the boundary, a bit each: the library not made yet, the journal on,
// a fault armed. Kept up to date by the context, the journal and the fault injector, so that the
// per-vertex calls (ApiCall::runQuick) tell the quiet case with one load.
class Noise {
public:
    enum Source : unsigned char { kNoContext = 1, kJournal = 2, kFaults = 4 };

    static bool any() { return bits_ != 0; }
    static void set(Source source, bool on)
    {
        bits_ = static_cast<unsigned char>(on ? bits_ | source : bits_ & ~source);
    }

private:
    // Hidden in its declaration too, so that every call reads it directly rather than through the
    // global offset table: the library's own -fvisibility applies to definitions only.
    [[gnu::visibility("hidden")]] static unsigned char bits_;
};

} // namespace graphicsdb
