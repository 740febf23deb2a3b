#pragma once

#include "kavlocore/EntityId.h"
#include "kavlocore/Export.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/Ray.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/VizBox.h"
#include "kavlocore/WideString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KavloCore {

class AFilterManager;
class AGeometryItem;
class AGeometryItemFactory;
class Attribute;
class GeoNode;
class IView3D;
class IViewDoUndoStrategy;
class Node;
class RenderingOptions;
class SelectionHolder;
namespace Testing { class Access; }

// The abstract view adapter a back-end implements. The order of the virtual operations is the
// host's and binds. The non-pure ones work on the host tree only, never on graphics.
class KAVLOCORE_API AView3DAdapter {
public:
    AView3DAdapter(const AView3DAdapter&) = delete;
    AView3DAdapter& operator=(const AView3DAdapter&) = delete;

    // Deletes whichever owned members are still non-null, then the selection holder.
    virtual ~AView3DAdapter();
    virtual void SetView3D(IView3D* view);
    virtual IView3D* GetView3D();
    virtual std::string GetName() const = 0;
    virtual void StartConstruction(Node* node) = 0;
    virtual void EndConstruction() = 0;
    virtual void OpenTopNode() = 0;
    virtual void CloseTopNode() = 0;
    virtual bool OpenNode(const unsigned long long& id) = 0;
    virtual bool OpenNodes(const RenderId& path) = 0;
    // Adds GetNode(path) as a child of the open node and pushes it; the caller closes it.
    virtual bool AddReference(const RenderId& path);
    virtual void CloseNode() = 0;
    virtual void CloseAllOpenNodes() = 0;
    virtual void CloseNodeAndOptimize() = 0;
    virtual bool CreateNode(const unsigned long long& id, const WideString& name) = 0;
    virtual bool CreateGeoNode(const unsigned long long& id, const WideString& name) = 0;
    virtual bool DeleteNode(const RenderId& path) = 0;
    // Deletes the child id of the open node, or of the root when nothing is open.
    virtual bool DeleteNode(const unsigned long long& id);
    virtual Node* GetRootNode();
    // Reads path as a node path from the root; null on the first miss.
    virtual GeoNode* GetNode(const RenderId& path);
    // The top of the open-node stack, or null.
    virtual GeoNode* GetCurrentOpenNode();
    virtual void CopyNodeAttributesFrom(GeoNode& source);
    virtual void TransferNodeGeometryFrom(GeoNode& source);
    virtual void SetColor(const RGBAColor& color);
    virtual void SetFilterId(const int& id);
    virtual bool OpenLibrary(const std::string& name) = 0;
    virtual void CloseLibrary() = 0;
    virtual bool AddLibraryReference(const unsigned long long& id, const std::string& name,
                                     const unsigned long long& key) = 0;
    virtual void GetSceneStructure(std::string& text, bool flag);
    // One line per node, depth-first from the root; flag adds attribute and geometry lines.
    virtual void GetSceneGraphStructure(std::string& text, bool flag);
    virtual void SetAttribute(Attribute* attribute) = 0;
    virtual AGeometryItemFactory* GetGeometryItemFactory() = 0;
    virtual void AddGeometryItem(AGeometryItem* item) = 0;
    virtual bool DeleteGeometry(const RenderId& path) = 0;
    virtual void ClearAll() = 0;
    // Deletes every child of GetNode(path) through DeleteNode(path + child), then its own items.
    virtual void Clear(const RenderId& path);
    virtual RenderingOptions* GetDisplayOptions() = 0;
    virtual bool PickPointOnModel(int x, int y, float& outX, float& outY, float& outZ) = 0;
    virtual bool PickVisual(const Ray& ray, RenderId& renderId) = 0;
    virtual bool PickVisual(const int& x, const int& y, RenderId& renderId) = 0;
    virtual void Highlight(const std::vector<RenderId>& ids) = 0;
    virtual void Highlight(const RenderId& id) = 0;
    virtual bool IsHighlighted(const RenderId& id);
    virtual void UnHighlight() = 0;
    virtual void UnHighlight(const RenderId& id) = 0;
    virtual void Select(const RenderId& id) = 0;
    virtual void UnSelect() = 0;
    virtual void UnSelect(const RenderId& id) = 0;
    virtual bool GetBox(const EntityId& entityId, VizBox& box) = 0;
    virtual bool GetBox(const RenderId& renderId, VizBox& box) = 0;
    // Reads the tail "..., parent, [type], colour, id" of a composed path.
    virtual void Convert(const RenderId& path, EntityId& entity);

    // Never null.
    SelectionHolder* GetSelectionHolder();

    // What the back-end fills, as the host core reaches it to drive filters and hiding on the user's
    // behalf; the embedding application uses the same access. Null until the back-end has made them.
    AFilterManager* GetFilterManager() const;
    IViewDoUndoStrategy* GetHighlightStrategy() const;
    IViewDoUndoStrategy* GetHideStrategy() const;

    // Replaces the Convert rule.
    using EntityConverter = std::function<void(const RenderId&, EntityId&)>;

protected:
    AView3DAdapter();

    // Filled and owned by the back-end, which nulls each one it deletes.
    Node* rootNode;
    AFilterManager* filterManager;
    IViewDoUndoStrategy* highlightStrategy;
    IViewDoUndoStrategy* hideStrategy;
    // The top is back().
    std::vector<GeoNode*> openNodes;

private:
    friend class Testing::Access;

    void convertByRule(const RenderId& path, EntityId& entity);

    IView3D* view_;
    std::unique_ptr<SelectionHolder> selectionHolder_;
    EntityConverter entityConverter_;
};

} // namespace KavloCore
