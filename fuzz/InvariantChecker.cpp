#include "InvariantChecker.h"

#include "bridge/SegmentManager.h"
#include "geometry/GeometryItemHoops.h"
#include "graphicsdb/testing/inspect.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/GeoNode.h"
#include "kavlocore/Node.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace KavloFuzz {

namespace {

constexpr unsigned long long kRootId = 1;
constexpr int kReportCapacity = 2048;

// "[ top, ..., bottom ]" back into keys, bottom first.
std::vector<long long> stackKeys(const std::string& text)
{
    std::vector<long long> keys;
    std::string body = text.size() >= 4 ? text.substr(2, text.size() - 4) : std::string();
    std::istringstream in(body);
    std::string field;
    while (std::getline(in, field, ',')) {
        if (field.find_first_not_of(' ') != std::string::npos) {
            keys.push_back(std::stoll(field));
        }
    }
    return std::vector<long long>(keys.rbegin(), keys.rend());
}

bool isKeyRange(unsigned long long id)
{
    return id != 0 && id <= static_cast<unsigned long long>(LLONG_MAX);
}

bool isValidKey(HC_KEY key)
{
    char status[HC_KEY_STATUS_MAX] = {};
    HC_Show_Key_Status(key, status);
    return status[0] != '\0' && status[0] != 'i';
}

} // namespace

InvariantChecker::InvariantChecker(const KavloHoops::SegmentManager& segments, const std::string& picturePath)
    : segments_(segments), picturePath_(picturePath)
{
}

void InvariantChecker::Fail(const std::string& last, const std::string& what)
{
    std::fprintf(stderr, "INVARIANT VIOLATED after %s: %s\n", last.c_str(), what.c_str());
    std::abort();
}

void InvariantChecker::Check(KavloCore::Node* root, const std::string& last)
{
    checkStacks(last);
    checkDatabase(last);
    checkHostTree(root, last);
}

HC_KEY InvariantChecker::segmentIn(HC_KEY context, HC_KEY key)
{
    const HC_KEY native = GraphicsDb_Resolve(context, key);
    if (native == -1) {
        return -1;
    }
    GraphicsDb_Object object{};
    if (GraphicsDb_Inspect_Object(native, &object) == 0) {
        return -1;
    }
    switch (object.kind) {
    case GRAPHICSDB_KIND_SEGMENT:
        return native;
    case GRAPHICSDB_KIND_INCLUDE:
    case GRAPHICSDB_KIND_STYLE:
        return object.target;
    default:
        return -1;
    }
}

void InvariantChecker::checkStacks(const std::string& last) const
{
    const std::string text = segments_.ToString();
    const std::vector<long long> keys = stackKeys(text);
    const int depth = GraphicsDb_Open_Depth();
    if (static_cast<int>(keys.size()) != segments_.NOpenSegments() || depth != segments_.NOpenSegments()) {
        Fail(last, "segment manager " + text + " holds " + std::to_string(segments_.NOpenSegments()) +
                       " keys, the database " + std::to_string(depth) + " frames");
    }
    HC_KEY context = GraphicsDb_Lookup("/");
    for (int i = 0; i < depth; ++i) {
        GraphicsDb_Frame frame{};
        if (GraphicsDb_Inspect_Frame(i, &frame) == 0) {
            Fail(last, "frame " + std::to_string(i) + " cannot be inspected");
        }
        HC_KEY named = -1;
        const HC_KEY key = keys[static_cast<size_t>(i)];
        if (frame.kind == GRAPHICSDB_FRAME_SEGMENT) {
            named = segmentIn(context, key);
            // A segment opened by a pathname ("..", "?Picture/1") is recorded by its public key, which
            // is local to its own owner rather than to the frame below.
            GraphicsDb_Object object{};
            if (named != frame.key && GraphicsDb_Inspect_Object(frame.key, &object) == 1 && object.owner != -1) {
                named = segmentIn(object.owner, key);
            }
        } else {
            named = GraphicsDb_Resolve(context, key);
        }
        if (named != frame.key) {
            Fail(last, "key " + std::to_string(keys[static_cast<size_t>(i)]) + " at depth " + std::to_string(i) +
                           " of " + text + " names " + std::to_string(named) + ", not the open frame " +
                           std::to_string(frame.key));
        }
        if (frame.kind == GRAPHICSDB_FRAME_SEGMENT) {
            context = frame.key;
        }
    }
}

void InvariantChecker::checkDatabase(const std::string& last) const
{
    char report[kReportCapacity] = {};
    if (GraphicsDb_Check_Consistency(report, kReportCapacity) != 1) {
        Fail(last, std::string("database inconsistent: ") + report);
    }
    if (GraphicsDb_Search_Depth() != 0) {
        Fail(last, "a contents search was left open");
    }
}

std::set<const void*> InvariantChecker::nodesLetGo(KavloCore::Node* root) const
{
    // Nodes whose first parent changed since the last check, found over the whole host graph (it may
    // hold cycles through references).
    std::set<const void*> reached;
    std::vector<KavloCore::GeoNode*> work;
    std::vector<KavloCore::GeoNode*> letGo;
    if (root != nullptr) {
        work.push_back(root);
    }
    const auto forEachChild = [](KavloCore::GeoNode* node, auto&& visit) {
        if (auto* group = dynamic_cast<KavloCore::Node*>(node)) {
            for (const auto& entry : group->Children()) {
                visit(entry.second);
            }
        }
    };
    while (!work.empty()) {
        KavloCore::GeoNode* node = work.back();
        work.pop_back();
        if (node == nullptr || !reached.insert(node).second) {
            continue;
        }
        const auto known = firstParents_.find(node);
        const auto& parents = node->Parents();
        const void* firstParent = parents.empty() ? nullptr : parents[0];
        if (known != firstParents_.end() && known->second != firstParent) {
            letGo.push_back(node);
        }
        forEachChild(node, [&](KavloCore::GeoNode* child) { work.push_back(child); });
    }
    // Below them, the nodes whose segments lay inside theirs: children made there (the first parent),
    // not those only included there.
    std::set<const void*> below;
    while (!letGo.empty()) {
        KavloCore::GeoNode* node = letGo.back();
        letGo.pop_back();
        if (node == nullptr || !below.insert(node).second) {
            continue;
        }
        forEachChild(node, [&](KavloCore::GeoNode* child) {
            if (child != nullptr && !child->Parents().empty() && child->Parents()[0] == node) {
                letGo.push_back(child);
            }
        });
    }
    return below;
}

void InvariantChecker::checkHostTree(KavloCore::Node* root, const std::string& last)
{
    using Edge = std::pair<const void*, const void*>;
    struct Visit {
        KavloCore::Node* parent;
        KavloCore::GeoNode* child;
        HC_KEY parentSegment;
    };
    // Their segments normally move to the new first parent, but stay behind (and go with the old one)
    // where the move is refused, with every include of a segment inside: so they, and the nodes that
    // referenced those from elsewhere, are not held to their graphics at that check.
    const std::set<const void*> letGo = nodesLetGo(root);
    std::set<Edge> seen;
    std::set<const void*> visited;
    std::set<const void*> liveItems;
    std::set<const void*> liveNodes;
    std::vector<Visit> work;
    if (root != nullptr) {
        work.push_back({nullptr, root, GraphicsDb_Lookup(picturePath_.c_str())});
    }
    while (!work.empty()) {
        const Visit visit = work.back();
        work.pop_back();
        HC_KEY segment = -1;
        // An edge into or out of a node that was let go need not be backed any more.
        const bool rehomed = letGo.count(visit.child) != 0 || letGo.count(visit.parent) != 0;
        if (visit.child->IsGroupNode()) {
            const unsigned long long id = visit.parent == nullptr ? kRootId : visit.child->Id();
            if (visit.parentSegment != -1 && isKeyRange(id)) {
                segment = segmentIn(visit.parentSegment, static_cast<HC_KEY>(id));
            }
            const Edge edge(visit.parent, visit.child);
            seen.insert(edge);
            const auto& parents = visit.child->Parents();
            const void* firstParent = parents.empty() ? nullptr : parents[0];
            liveNodes.insert(visit.child);
            firstParents_[visit.child] = firstParent;
            if (segment != -1) {
                backedEdges_.insert(edge);
                unbackedEdges_.erase(edge);
            } else if (backedEdges_.count(edge) != 0 && !rehomed) {
                Fail(last, "node " + std::to_string(id) + " under node " +
                               std::to_string(visit.parent ? visit.parent->Id() : 0) + " lost its segment");
            } else {
                backedEdges_.erase(edge);
                unbackedEdges_.insert(edge);
            }
        }
        // A node's children live in its own segment: descend where that segment was found (or along the
        // first parent, where it should be), once.
        const auto& parents = visit.child->Parents();
        const bool viaFirstParent = visit.parent == nullptr || (!parents.empty() && parents[0] == visit.parent);
        if ((segment == -1 && !viaFirstParent) || !visited.insert(visit.child).second) {
            continue;
        }
        // A group's items lie in its own segment, a leaf's in its parent's.
        checkItems(visit.child, visit.child->IsGroupNode() ? segment : visit.parentSegment,
                   letGo.count(visit.child) != 0, last, liveItems);
        if (auto* group = dynamic_cast<KavloCore::Node*>(visit.child)) {
            for (const auto& entry : group->Children()) {
                work.push_back({group, entry.second, segment});
            }
        }
    }
    // Forget what the host no longer holds, so that a new object at an old address starts afresh.
    for (auto it = backedEdges_.begin(); it != backedEdges_.end();) {
        it = seen.count(*it) ? std::next(it) : backedEdges_.erase(it);
    }
    for (auto it = unbackedEdges_.begin(); it != unbackedEdges_.end();) {
        it = seen.count(*it) ? std::next(it) : unbackedEdges_.erase(it);
    }
    for (auto it = firstParents_.begin(); it != firstParents_.end();) {
        it = liveNodes.count(it->first) ? std::next(it) : firstParents_.erase(it);
    }
    for (auto it = validItems_.begin(); it != validItems_.end();) {
        it = liveItems.count(*it) ? std::next(it) : validItems_.erase(it);
    }
}

void InvariantChecker::checkItems(KavloCore::GeoNode* node, HC_KEY nodeSegment, bool letGo, const std::string& last,
                                  std::set<const void*>& liveItems)
{
    if (!itemChecks_) {
        return;
    }
    for (KavloCore::AGeometryItem* item : node->Geometry()) {
        const auto* hoopsItem = dynamic_cast<const KavloHoops::GeometryItemHoops*>(item);
        if (hoopsItem == nullptr || hoopsItem->GetKey() == 0) {
            continue;
        }
        if (letGo) {
            // Its segment may have gone with its first parent's.
            validItems_.erase(item);
            continue;
        }
        liveItems.insert(item);
        const bool valid = isValidKey(hoopsItem->GetKey());
        const bool tracked = validItems_.count(item) != 0;
        if (valid && !tracked) {
            // Kept only where the geometry went into the node's own place: with the two stacks run
            // apart by the host (an item made while another node's segment was open) it belongs to
            // whatever segment was open, not to the node.
            GraphicsDb_Object object{};
            if (nodeSegment != -1 && GraphicsDb_Inspect_Object(hoopsItem->GetKey(), &object) == 1 &&
                object.owner == nodeSegment) {
                validItems_.insert(item);
            }
        } else if (!valid && tracked) {
            Fail(last, "geometry item " + std::to_string(item->ID()) + " of node " + std::to_string(node->Id()) +
                           " lost its key " + std::to_string(hoopsItem->GetKey()));
        }
    }
}

} // namespace KavloFuzz
