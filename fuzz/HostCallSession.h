#pragma once

#include "FuzzAdapter.h"
#include "FuzzInput.h"
#include "InvariantChecker.h"

#include "kavlocore/RenderId.h"
#include "kavlocore/SceneBuilder.h"
#include "kavlocore/testing/RecordingView3D.h"

#include <memory>
#include <string>
#include <vector>

namespace KavloCore {
class AGeometryItem;
} // namespace KavloCore

namespace KavloFuzz {

// One fuzz input played as a host: a fresh graphics database with a picture, an adapter with a view
// that opens the root at every build, a scene builder on it, and then one call per opcode read from
// the input, each followed by the invariant checks. The host keeps its side of the contract: it owns
// what it is given back, passes arrays at least as long as the counts it states, and catches what the
// back-end throws.
class HostCallSession {
public:
    static constexpr const char* kPictureAlias = "?Picture";
    static constexpr const char* kPicturePath = "/driver/view/picture";
    static constexpr const char* kLibraryPath = "/library";
    // Set in the environment, each call's name goes to standard error: how to read a finding.
    static constexpr const char* kTraceVariable = "KAVLO_FUZZ_TRACE";

    explicit HostCallSession(FuzzInput& input);
    ~HostCallSession();
    HostCallSession(const HostCallSession&) = delete;
    HostCallSession& operator=(const HostCallSession&) = delete;

    void Run();

private:
    // Plays one call; returns its name for the report.
    std::string playOne();
    std::string playConstruction(unsigned op);
    std::string playStructure(unsigned op);
    std::string playGeometry();
    std::string playAttribute();
    std::string playMarking(unsigned op);
    std::string playQuery(unsigned op);
    std::string playBuilder();
    std::string playLibrary(unsigned op);
    std::string playHost(unsigned op);
    // The embedding application's and the host's direct calls on the segment manager.
    std::string playSegmentManager();

    // Inputs shaped like what a host passes.
    unsigned long long id();
    unsigned long long childId();
    KavloCore::RenderId renderId();
    KavloCore::RGBAColor color();
    int pixel();
    std::string libraryName();
    // A node of the host tree, or null.
    KavloCore::GeoNode* someNode();
    void collectNodes(std::vector<KavloCore::GeoNode*>& nodes);

    // Hands an item to the open node; one the node did not take stays the host's.
    void keepOrAttach(KavloCore::AGeometryItem* item, bool attach);
    void replaceBuilder();

    FuzzInput& in_;
    bool trace_;
    KavloCore::Testing::RecordingView3D view_;
    std::unique_ptr<FuzzAdapter> adapter_;
    std::unique_ptr<FuzzAdapter> secondAdapter_;
    std::unique_ptr<KavloCore::SceneBuilder> builder_;
    std::unique_ptr<InvariantChecker> checker_;
    std::vector<std::unique_ptr<KavloCore::AGeometryItem>> looseItems_;
    KavloCore::RenderId lastPick_;
};

} // namespace KavloFuzz
