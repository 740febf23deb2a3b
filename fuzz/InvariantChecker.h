#pragma once

#include "hoops/hc.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KavloCore {
class GeoNode;
class Node;
} // namespace KavloCore

namespace KavloHoops {
class SegmentManager;
}

namespace KavloFuzz {

// What must hold between any two host calls, whatever the calls were. A violation is printed and the
// process aborts, so that the fuzzer keeps the input.
//
// - The segment manager's stack and the graphics database's open frames agree: as many frames as
//   recorded keys, and each recorded key names its frame in the context of the frame below it.
// - The database's own consistency check passes, and no contents search is left open.
// - Whatever the host can still name resolves: a node edge (parent, child) that was backed by a segment
//   (or an include) once stays backed while the host keeps it, and a geometry item's key that was valid
//   once, where the item's node keeps its geometry, stays valid while the item lives. Nodes and items the graphics side never held (a refused
//   id, a node made inside the library before its reference) are not the back-end's to keep, nor is a
//   shared node whose first parent let go of it, nor anything below it, at the check right after: its
//   segment moves to the next parent unless the move is refused (a segment of that name there, the
//   segment open), and then it goes with that parent's path, with every include of a segment inside.
class InvariantChecker {
public:
    InvariantChecker(const KavloHoops::SegmentManager& segments, const std::string& picturePath);

    // Runs every check; last is the call just made, for the report.
    void Check(KavloCore::Node* root, const std::string& last);
    // Item keys may legitimately go once a subtree has been optimized (merged shells).
    void ForgetItems() { itemChecks_ = false; }

    [[noreturn]] static void Fail(const std::string& last, const std::string& what);

private:
    void checkStacks(const std::string& last) const;
    void checkDatabase(const std::string& last) const;
    void checkHostTree(KavloCore::Node* root, const std::string& last);
    // letGo: the node's segment may have gone with its first parent's, so its items are not checked.
    void checkItems(KavloCore::GeoNode* node, HC_KEY nodeSegment, bool letGo, const std::string& last,
                    std::set<const void*>& liveItems);
    // The nodes whose first parent let go of them since the last check, and every node below them.
    std::set<const void*> nodesLetGo(KavloCore::Node* root) const;

    // The native key that key names inside the segment context, includes and styles followed to
    // their target; -1 when it names nothing.
    static HC_KEY segmentIn(HC_KEY context, HC_KEY key);

    const KavloHoops::SegmentManager& segments_;
    std::string picturePath_;
    bool itemChecks_ = true;
    std::set<std::pair<const void*, const void*>> backedEdges_;
    std::set<std::pair<const void*, const void*>> unbackedEdges_;
    std::map<const void*, const void*> firstParents_;
    std::set<const void*> validItems_;
};

} // namespace KavloFuzz
