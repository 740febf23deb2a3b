#pragma once

#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/RenderingOptions.h"

#include <string>
#include <vector>

namespace KavloCore {
namespace Testing {

// An adapter that works on the host tree alone, without graphics: it opens, creates and closes
// nodes, keeps references and deletes by reference count as a back-end does, keeps its own
// options, answers false to picks and boxes, and records the name of every call.
class FakeView3DAdapter : public AView3DAdapter {
public:
    static constexpr const char* kName = "FakeView3DAdapter";
    // The root's child that survives ClearAll.
    static constexpr unsigned long long kKeptChildId = 60000;
    // Names under which Calls() records each operation.
    static constexpr const char* kCallStartConstruction = "StartConstruction";
    static constexpr const char* kCallEndConstruction = "EndConstruction";
    static constexpr const char* kCallOpenTopNode = "OpenTopNode";
    static constexpr const char* kCallCloseTopNode = "CloseTopNode";
    static constexpr const char* kCallOpenNode = "OpenNode";
    static constexpr const char* kCallOpenNodes = "OpenNodes";
    static constexpr const char* kCallCloseNode = "CloseNode";
    static constexpr const char* kCallCloseAllOpenNodes = "CloseAllOpenNodes";
    static constexpr const char* kCallCloseNodeAndOptimize = "CloseNodeAndOptimize";
    static constexpr const char* kCallCreateNode = "CreateNode";
    static constexpr const char* kCallCreateGeoNode = "CreateGeoNode";
    static constexpr const char* kCallDeleteNodeByPath = "DeleteNodeByPath";
    static constexpr const char* kCallOpenLibrary = "OpenLibrary";
    static constexpr const char* kCallCloseLibrary = "CloseLibrary";
    static constexpr const char* kCallAddLibraryReference = "AddLibraryReference";
    static constexpr const char* kCallSetAttribute = "SetAttribute";
    static constexpr const char* kCallGetGeometryItemFactory = "GetGeometryItemFactory";
    static constexpr const char* kCallAddGeometryItem = "AddGeometryItem";
    static constexpr const char* kCallDeleteGeometry = "DeleteGeometry";
    static constexpr const char* kCallClearAll = "ClearAll";
    static constexpr const char* kCallPickPointOnModel = "PickPointOnModel";
    static constexpr const char* kCallPickVisualRay = "PickVisualRay";
    static constexpr const char* kCallPickVisualPixel = "PickVisualPixel";
    static constexpr const char* kCallHighlightList = "HighlightList";
    static constexpr const char* kCallHighlight = "Highlight";
    static constexpr const char* kCallUnHighlightAll = "UnHighlightAll";
    static constexpr const char* kCallUnHighlight = "UnHighlight";
    static constexpr const char* kCallSelect = "Select";
    static constexpr const char* kCallUnSelectAll = "UnSelectAll";
    static constexpr const char* kCallUnSelect = "UnSelect";
    static constexpr const char* kCallGetBoxByEntity = "GetBoxByEntity";
    static constexpr const char* kCallGetBoxByRenderId = "GetBoxByRenderId";
    static constexpr const char* kCallAddReference = "AddReference";

    FakeView3DAdapter();
    ~FakeView3DAdapter() override;

    std::string GetName() const override;
    void StartConstruction(Node* node) override;
    void EndConstruction() override;
    void OpenTopNode() override;
    void CloseTopNode() override;
    bool OpenNode(const unsigned long long& id) override;
    bool OpenNodes(const RenderId& path) override;
    // Refuses what a back-end refuses before asking the base: a target that is not a grouping node
    // with a parent.
    bool AddReference(const RenderId& path) override;
    void CloseNode() override;
    void CloseAllOpenNodes() override;
    void CloseNodeAndOptimize() override;
    bool CreateNode(const unsigned long long& id, const WideString& name) override;
    bool CreateGeoNode(const unsigned long long& id, const WideString& name) override;
    using AView3DAdapter::DeleteNode;
    bool DeleteNode(const RenderId& path) override;
    bool OpenLibrary(const std::string& name) override;
    void CloseLibrary() override;
    bool AddLibraryReference(const unsigned long long& id, const std::string& name,
                             const unsigned long long& key) override;
    // Stores the attribute on the open node; with none open the attribute is deleted.
    void SetAttribute(Attribute* attribute) override;
    // There is no factory: null.
    AGeometryItemFactory* GetGeometryItemFactory() override;
    void AddGeometryItem(AGeometryItem* item) override;
    bool DeleteGeometry(const RenderId& path) override;
    void ClearAll() override;
    RenderingOptions* GetDisplayOptions() override;
    bool PickPointOnModel(int x, int y, float& outX, float& outY, float& outZ) override;
    bool PickVisual(const Ray& ray, RenderId& renderId) override;
    bool PickVisual(const int& x, const int& y, RenderId& renderId) override;
    void Highlight(const std::vector<RenderId>& ids) override;
    void Highlight(const RenderId& id) override;
    void UnHighlight() override;
    void UnHighlight(const RenderId& id) override;
    void Select(const RenderId& id) override;
    void UnSelect() override;
    void UnSelect(const RenderId& id) override;
    bool GetBox(const EntityId& entityId, VizBox& box) override;
    bool GetBox(const RenderId& renderId, VizBox& box) override;

    // Names of the calls made on this adapter's own operations, in order.
    const std::vector<std::string>& Calls() const;
    int Count(const std::string& name) const;
    void ResetCalls();
    int ConstructionDepth() const;

private:
    void record(const char* name);
    void push(GeoNode* node);
    int fillNodeStackFromRenderId(const RenderId& path);
    void clearModels();
    void clearNode(Node* parent, GeoNode* node);
    void refCountDelete(Node* parent, GeoNode* node);
    void optimizeLeaves(GeoNode* node);

    RenderingOptions options_;
    std::vector<std::string> calls_;
    int constructionDepth_;
};

} // namespace Testing
} // namespace KavloCore
