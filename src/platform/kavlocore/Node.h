#pragma once

#include "kavlocore/GeoNode.h"

#include <map>

namespace KavloCore {

// A grouping node of the host scene graph.
class KAVLOCORE_API Node : public GeoNode {
public:
    explicit Node(const unsigned long long& id);
    ~Node() override;

    // A new parentless node with id 1 and an empty name.
    static Node* CreateRoot();

    // A copy, by ascending id, so that callers may detach or destroy children while they walk it.
    std::map<unsigned long long, GeoNode*> Children() const;
    // The children themselves, for walks that change nothing: no copy.
    const std::map<unsigned long long, GeoNode*>& ChildMap() const;
    // Null if there is no such child.
    GeoNode* GetChild(const unsigned long long& id) const;
    // Refuses null, this node, its ancestors and an id already in use.
    bool AddChild(GeoNode* child);
    // Detaches the child and destroys it if no parent is left; false if there is no such child.
    bool DeleteChildById(const unsigned long long& id);
    // Detaches every child and destroys none: a child left without a parent becomes the caller's.
    void ClearChildren();

    bool IsGroupNode() const override;
    // Attach a new Node or leaf and return it; null if the id is taken.
    GeoNode* CreateChildNode(const unsigned long long& id) override;
    GeoNode* CreateChildGeoNode(const unsigned long long& id) override;

    // True if this node is node or lies above it through any chain of parents.
    bool IsAncestorOf(const GeoNode* node) const;

private:
    friend class GeoNode;

    // Drops the link to child both ways; returns whether the child has no parent left.
    bool unlinkChild(GeoNode* child);
    static bool climbsTo(const GeoNode* from, const GeoNode* target);
    using ChildSlot = std::map<unsigned long long, GeoNode*>::iterator;
    GeoNode* attachNew(ChildSlot slot, GeoNode* child);

    std::map<unsigned long long, GeoNode*> children_;
};

} // namespace KavloCore
