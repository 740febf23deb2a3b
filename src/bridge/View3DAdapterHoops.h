#pragma once

#include "KavloHoopsExport.h"

#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/EntityType.h"
#include "kavlocore/IRenderingOptionsListener.h"
#include "kavlocore/WideString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KavloCore {
class AttributeColor;
class AttributeLineStyle;
class AttributeTransform;
class AttributeVisibility;
class IRenderingOptions;
class Pick;
} // namespace KavloCore

namespace KavloHoops {

class GeometryItemFactoryHoops;
class SegmentManager;
class View3DAdapterHoopsFactory;

// Name under which the highlight code opens a node's highlight segment. Built when the library is
// loaded, destroyed when it is unloaded.
KAVLOHOOPS_API extern const std::string HighlightColorName;

// The view adapter: draws the host's scene graph as graphics segments under the picture segment.
// It owns its segment manager, geometry-item factory, rendering options, root node, highlight and
// hide strategies and filter manager, and deletes them when it is destroyed.
class KAVLOHOOPS_API View3DAdapterHoops : public KavloCore::AView3DAdapter,
                                          private KavloCore::IRenderingOptionsListener {
public:
    // The graphics driver the adapter was made for; the library never acts on it.
    enum Driver : std::int32_t { DX9 = 0, DX11 = 1, OpenGL = 2, OpenGL2 = 3, Driver3D = 4 };

    // A leaf (GeoNode that is not a Node) or a grouping node (Node).
    enum NodeType { Geo = 0, Group = 1 };

    View3DAdapterHoops();
    // The owned members would be deleted twice by a copy.
    View3DAdapterHoops(const View3DAdapterHoops&) = delete;
    View3DAdapterHoops& operator=(const View3DAdapterHoops&) = delete;

    // The host's table, in its order.
    ~View3DAdapterHoops() override;
    void SetView3D(KavloCore::IView3D* view) override;
    KavloCore::IView3D* GetView3D() override;
    std::string GetName() const override;
    void StartConstruction(KavloCore::Node* node) override;
    void EndConstruction() override;
    void OpenTopNode() override;
    void CloseTopNode() override;
    bool OpenNode(const unsigned long long& id) override;
    bool OpenNodes(const KavloCore::RenderId& path) override;
    bool AddReference(const KavloCore::RenderId& path) override;
    void CloseNode() override;
    void CloseAllOpenNodes() override;
    void CloseNodeAndOptimize() override;
    bool CreateNode(const unsigned long long& id, const KavloCore::WideString& name) override;
    bool CreateGeoNode(const unsigned long long& id, const KavloCore::WideString& name) override;
    bool DeleteNode(const KavloCore::RenderId& path) override;
    bool DeleteNode(const unsigned long long& id) override;
    KavloCore::Node* GetRootNode() override;
    KavloCore::GeoNode* GetNode(const KavloCore::RenderId& path) override;
    void CopyNodeAttributesFrom(KavloCore::GeoNode& source) override;
    void TransferNodeGeometryFrom(KavloCore::GeoNode& source) override;
    void SetFilterId(const int& id) override;
    bool OpenLibrary(const std::string& name) override;
    void CloseLibrary() override;
    bool AddLibraryReference(const unsigned long long& id, const std::string& name,
                             const unsigned long long& key) override;
    void GetSceneStructure(std::string& text, bool flag) override;
    void SetAttribute(KavloCore::Attribute* attribute) override;
    KavloCore::AGeometryItemFactory* GetGeometryItemFactory() override;
    void AddGeometryItem(KavloCore::AGeometryItem* item) override;
    bool DeleteGeometry(const KavloCore::RenderId& path) override;
    void ClearAll() override;
    KavloCore::RenderingOptions* GetDisplayOptions() override;
    bool PickPointOnModel(int x, int y, float& outX, float& outY, float& outZ) override;
    bool PickVisual(const KavloCore::Ray& ray, KavloCore::RenderId& renderId) override;
    bool PickVisual(const int& x, const int& y, KavloCore::RenderId& renderId) override;
    void Highlight(const std::vector<KavloCore::RenderId>& ids) override;
    void Highlight(const KavloCore::RenderId& id) override;
    void UnHighlight() override;
    void UnHighlight(const KavloCore::RenderId& id) override;
    void Select(const KavloCore::RenderId& id) override;
    void UnSelect() override;
    void UnSelect(const KavloCore::RenderId& id) override;
    bool GetBox(const KavloCore::EntityId& entityId, KavloCore::VizBox& box) override;
    bool GetBox(const KavloCore::RenderId& renderId, KavloCore::VizBox& box) override;

    Driver GetDefaultDriver() const;
    SegmentManager* GetSegmentManager();
    // The graphics library's version text, or "undefined".
    static std::string HoopsVersion();
    // Replaces type with the entity type of the item the path ends with, when it has one; always true.
    bool QueryEntityType(const KavloCore::RenderId& renderId, KavloCore::EntityType& type);

protected:
    void Notify(KavloCore::IRenderingOptions* options) override;

private:
    friend class View3DAdapterHoopsFactory;

    // Open-node stack and node kinds.
    void push(KavloCore::GeoNode* node);
    void pop();
    NodeType getNodeType(KavloCore::GeoNode* node);
    int fillNodeStackFromRenderId(const KavloCore::RenderId& path);

    // Every StartConstruction gives the adapter a fresh highlight strategy.
    void renewHighlightStrategy();

    // Clearing the host tree.
    void clearModels();
    void clearNode(KavloCore::Node* parent, KavloCore::GeoNode* node);
    void refCountDelete(KavloCore::Node* parent, KavloCore::GeoNode* node);

    // Attributes onto the open segment.
    void applyTransform(KavloCore::AttributeTransform* attribute);
    void applyColor(KavloCore::AttributeColor* attribute);
    void applyVisibility(KavloCore::AttributeVisibility* attribute);
    void applyLineStyle(KavloCore::AttributeLineStyle* attribute);

    // Picking.
    void getArea(int x, int y, float& left, float& right, float& bottom, float& top);
    void getAllPicks(int x, int y, std::vector<KavloCore::Pick>& picks);
    int getBestPick(std::vector<KavloCore::Pick>& picks);
    void normalize(float& value);

    int constructionDepth_;
    KavloCore::IView3D* view_;
    SegmentManager* segmentManager_;
    GeometryItemFactoryHoops* geometryItemFactory_;
    KavloCore::RenderingOptions* renderingOptions_;
    bool notifying_;
    Driver driver_;
    std::string name_;
};

} // namespace KavloHoops
