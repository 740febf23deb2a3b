#pragma once

#include "FuzzInput.h"

#include "hoops/hc.h"

#include <string>
#include <vector>

namespace KavloFuzz {

// Plays a fuzz input straight into the graphics database: option strings into every setter and
// query that parses one, and a stream of HC_ calls with keys it was given back (and any others),
// pathnames with aliases and path syntax, arrays sized from the input, null pointers where the
// database must refuse them, faults injected. Callers keep the documented contract: every non-null
// array holds at least as many elements as its count says and every output buffer has the documented
// capacity. After every call the database must be consistent.
class HcCallPlayer {
public:
    explicit HcCallPlayer(FuzzInput& input);

    void Run();

private:
    std::string playOne();
    std::string playOptions();
    std::string playSegments();
    std::string playGeometry();
    std::string playAttributes();
    std::string playQueries();
    std::string playSelection();
    std::string playEmbedding();
    // Draws a small frame of the segment at path through the software renderer (on its own threads).
    std::string render(const std::string& path);

    HC_KEY key();
    void remember(HC_KEY key);
    std::string pathname();
    std::string optionText();
    // A text argument; sometimes null.
    const char* maybeNull(const std::string& text);
    void check(const std::string& call) const;

    FuzzInput& in_;
    std::vector<HC_KEY> keys_;
    long long errorsBefore_ = 0;
};

} // namespace KavloFuzz
