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

    FakeView3DAdapter();
    ~FakeView3DAdapter() override;

    std::string GetName() const override;
    void StartConstruction(Node* node) override;
    void EndConstruction() override;
    void OpenTopNode() override;
    void CloseTopNode() override;
    bool OpenNode(const unsigned long long& id) override;
    bool OpenNodes(const RenderId& path) override;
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
