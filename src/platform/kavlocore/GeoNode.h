#pragma once

#include "kavlocore/AttributeType.h"
#include "kavlocore/Export.h"
#include "kavlocore/WideString.h"

#include <vector>

namespace KavloCore {

class AGeometryItem;
class Attribute;
class Node;
class RenderId;
namespace Testing { class Access; }

// A leaf of the host scene graph, and the base of Node. Owns its geometry items and attributes.
// Shared by several parents; the number of parents is its reference count.
class KAVLOCORE_API GeoNode {
public:
    explicit GeoNode(const unsigned long long& id);
    GeoNode(const GeoNode&) = delete;
    GeoNode& operator=(const GeoNode&) = delete;
    // Leaves every parent, then (for a Node) lets go of the children, then deletes the items
    // in list order and the attributes.
    virtual ~GeoNode();

    unsigned long long Id() const;

    void SetName(const WideString& name);
    const WideString& GetName() const;

    // In order of attachment; [0] is the first parent.
    const std::vector<Node*>& Parents() const;
    bool HasParent() const;
    // Unlinks both ways and destroys nothing; false if parent is not a parent.
    bool RemoveFromParents(Node* parent);

    // A new object the caller deletes: the ids along the chain of first parents, top down.
    RenderId* GetRenderId() const;

    std::vector<AGeometryItem*>& Geometry();
    std::vector<Attribute*>* Attributes();

    // Takes ownership. Replaces an attribute of the same type in place, or appends.
    // False for null.
    bool SetAttribute(Attribute* attribute);
    // False if there is no attribute of that type.
    bool DeleteAttribute(AttributeType type);
    // Null if there is none.
    Attribute* GetAttribute(AttributeType type) const;

    virtual bool IsGroupNode() const;
    // Appends the item and takes ownership; false for null or an item already attached.
    bool AttachGeometry(AGeometryItem* item);
    virtual void OnOptimize();
    // A leaf has no children: both return null.
    virtual GeoNode* CreateChildNode(const unsigned long long& id);
    virtual GeoNode* CreateChildGeoNode(const unsigned long long& id);

private:
    friend class Node;
    friend class Testing::Access;

    void deleteContents();

    unsigned long long id_;
    WideString name_;
    std::vector<Node*> parents_;
    std::vector<AGeometryItem*> geometry_;
    std::vector<Attribute*> attributes_;
    int optimizeCount_;
};

} // namespace KavloCore
