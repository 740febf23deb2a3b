#include "kavlocore/Node.h"

#include <algorithm>
#include <unordered_set>

namespace KavloCore {

namespace {
const unsigned long long kRootId = 1;
} // namespace

Node::Node(const unsigned long long& id)
    : GeoNode(id)
{
}

Node::~Node()
{
    while (!parents_.empty()) {
        parents_.back()->unlinkChild(this);
    }
    // Detach every child first, then destroy those left without a parent; a child destroyed
    // early must not find this node half torn down.
    std::map<unsigned long long, GeoNode*> children;
    children.swap(children_);
    std::vector<GeoNode*> orphans;
    for (const auto& entry : children) {
        GeoNode* child = entry.second;
        auto& parents = child->parents_;
        parents.erase(std::remove(parents.begin(), parents.end(), this), parents.end());
        if (parents.empty()) {
            orphans.push_back(child);
        }
    }
    for (GeoNode* orphan : orphans) {
        delete orphan;
    }
}

Node* Node::CreateRoot()
{
    return new Node(kRootId);
}

std::map<unsigned long long, GeoNode*> Node::Children() const
{
    return children_;
}

const std::map<unsigned long long, GeoNode*>& Node::ChildMap() const
{
    return children_;
}

GeoNode* Node::GetChild(const unsigned long long& id) const
{
    const auto found = children_.find(id);
    return found != children_.end() ? found->second : nullptr;
}

// Whether target is from itself or lies above it through any chain of parents.
bool Node::climbsTo(const GeoNode* from, const GeoNode* target)
{
    // A plain tree gives every node one parent: climb without bookkeeping while that holds.
    const GeoNode* current = from;
    while (current != target && current->parents_.size() == 1) {
        current = current->parents_.front();
    }
    if (current == target) {
        return true;
    }
    // Shared nodes make this a graph, so each node above here is seen once.
    std::vector<const GeoNode*> pending(current->parents_.begin(), current->parents_.end());
    std::unordered_set<const GeoNode*> seen;
    while (!pending.empty()) {
        const GeoNode* next = pending.back();
        pending.pop_back();
        if (next == target) {
            return true;
        }
        if (seen.insert(next).second) {
            pending.insert(pending.end(), next->parents_.begin(), next->parents_.end());
        }
    }
    return false;
}

bool Node::IsAncestorOf(const GeoNode* node) const
{
    return node != nullptr && climbsTo(node, this);
}

bool Node::AddChild(GeoNode* child)
{
    if (child == nullptr) {
        return false;
    }
    const unsigned long long id = child->Id();
    const auto slot = children_.lower_bound(id);
    if (slot != children_.end() && slot->first == id) {
        return false;
    }
    // Refuses this node and its ancestors, which would make a cycle: only nodes lie above this one.
    if (climbsTo(this, child)) {
        return false;
    }
    children_.emplace_hint(slot, id, child);
    auto& parents = child->parents_;
    if (std::find(parents.begin(), parents.end(), this) == parents.end()) {
        parents.push_back(this);
    }
    return true;
}

bool Node::unlinkChild(GeoNode* child)
{
    const auto found = children_.find(child->Id());
    if (found != children_.end() && found->second == child) {
        children_.erase(found);
    }
    auto& parents = child->parents_;
    parents.erase(std::remove(parents.begin(), parents.end(), this), parents.end());
    return parents.empty();
}

bool Node::DeleteChildById(const unsigned long long& id)
{
    GeoNode* child = GetChild(id);
    if (child == nullptr) {
        return false;
    }
    if (unlinkChild(child)) {
        delete child;
    }
    return true;
}

void Node::ClearChildren()
{
    for (const auto& entry : Children()) {
        unlinkChild(entry.second);
    }
}

bool Node::IsGroupNode() const
{
    return true;
}

GeoNode* Node::CreateChildNode(const unsigned long long& id)
{
    const auto slot = children_.lower_bound(id);
    if (slot != children_.end() && slot->first == id) {
        return nullptr;
    }
    return attachNew(slot, new Node(id));
}

GeoNode* Node::CreateChildGeoNode(const unsigned long long& id)
{
    const auto slot = children_.lower_bound(id);
    if (slot != children_.end() && slot->first == id) {
        return nullptr;
    }
    return attachNew(slot, new GeoNode(id));
}

// A new child has neither children nor parents: there is no cycle to refuse and no link to look for.
GeoNode* Node::attachNew(ChildSlot slot, GeoNode* child)
{
    children_.emplace_hint(slot, child->Id(), child);
    child->parents_.push_back(this);
    return child;
}

} // namespace KavloCore
