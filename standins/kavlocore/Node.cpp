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

bool Node::IsAncestorOf(const GeoNode* node) const
{
    if (node == nullptr) {
        return false;
    }
    // Walks up through every parent; shared nodes make this a graph, so each node is seen once.
    std::vector<const GeoNode*> pending{node};
    std::unordered_set<const GeoNode*> seen;
    while (!pending.empty()) {
        const GeoNode* current = pending.back();
        pending.pop_back();
        if (current == this) {
            return true;
        }
        if (seen.insert(current).second) {
            pending.insert(pending.end(), current->parents_.begin(), current->parents_.end());
        }
    }
    return false;
}

bool Node::AddChild(GeoNode* child)
{
    if (child == nullptr || children_.count(child->Id()) != 0) {
        return false;
    }
    // Refuses this node and its ancestors, which would make a cycle.
    const Node* childAsNode = dynamic_cast<const Node*>(child);
    if (childAsNode != nullptr && childAsNode->IsAncestorOf(this)) {
        return false;
    }
    children_[child->Id()] = child;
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
    if (children_.count(id) != 0) {
        return nullptr;
    }
    Node* child = new Node(id);
    AddChild(child);
    return child;
}

GeoNode* Node::CreateChildGeoNode(const unsigned long long& id)
{
    if (children_.count(id) != 0) {
        return nullptr;
    }
    GeoNode* child = new GeoNode(id);
    AddChild(child);
    return child;
}

} // namespace KavloCore
