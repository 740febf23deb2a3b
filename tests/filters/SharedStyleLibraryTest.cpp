/*
 * Checks how switching a filter reaches drawn and selectable geometry, and how several adapters
 * share one library of style segments. The tests build a line below node 5 through an adapter,
 * switch the edges filter or the node's visibility, then read back style segments, drawn
 * attributes and area selections. Library lifetime follows the number of adapters: a second one
 * joins the existing segments, and they go with the last one.
 */
#include "FilterFixture.h"

#include "filters/StyleLibraryUsers.h"
#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AttributeVisibility.h"
#include "support/GraphicsTree.h"
#include "support/MarkingScene.h"

#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

const char* const kTopologyStyle = "filter2710";
// Nodes are styled with 10001, whereas the filter switches take 1; both lead to the style segment
// named by kTopologyStyle.
constexpr int kEdgesEntity = 10001;
constexpr int kEdgesFilter = 1;
constexpr unsigned long long kNode = 5;
constexpr unsigned long long kLine = 77;

// Node 5 below node 1, styled with the edges filter, holding one polyline.
class FilteredSceneTest : public FilterFixture {
protected:
    // Builds the scene through adapter and returns the polyline's native key.
    HC_KEY BuildFilteredLine(FilterProbeAdapter& adapter)
    {
        OpenNodes(adapter, kNode);
        adapter.SetFilterId(kEdgesEntity);
        // Six counts coordinates, not points: two points of three coordinates each.
        float points[6] = {-0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f};
        KavloCore::AGeometryItem* line = adapter.GetGeometryItemFactory()->CreatePolyline(kLine, points, 6);
        adapter.AddGeometryItem(line);
        CloseNodes(adapter);
        // This is the key given at insertion, below -1, and not the identifier 77.
        return dynamic_cast<GeometryItemHoops*>(line)->GetKey();
    }

    // Sets the visibility attribute on node 5 of adapter, as the host does while the node is open.
    void SetNodeVisible(FilterProbeAdapter& adapter, bool visible)
    {
        adapter.StartConstruction(nullptr);
        ASSERT_TRUE(adapter.OpenNode(1));
        ASSERT_TRUE(adapter.OpenNode(kNode));
        adapter.SetAttribute(new KavloCore::AttributeVisibility(visible));
        CloseNodes(adapter);
    }

    static DrawnPart LineAsDrawn(HC_KEY line)
    {
        // The path has to match the nodes opened by BuildFilteredLine, 1 and then 5.
        return InspectPart(std::string(kPicturePath) + "/1/5", line, "lines");
    }

    // Selections over the line, which runs along y = 0 from x = -0.5 to 0.5.
    static int SelectionsOverLine()
    {
        // The window spans -0.1 to 0.1 in x and y around the origin, so the line passes through it
        // and is hit whenever it is selectable.
        return HC_Compute_Selection_By_Area(kPicture, nullptr, "v", -0.1, 0.1, -0.1, 0.1);
    }
};

TEST_F(FilteredSceneTest, SwitchingTheFilterOffMakesItsCategoryInvisible)
{
    const HC_KEY line = BuildFilteredLine(Adapter());
    ASSERT_LT(line, -1);

    // Showing the filter first proves that the line can be seen and selected, so the zero
    // selections further down come from the switch alone.
    Filters().SetFilterDisplayed(kEdgesFilter, true);
    const DrawnPart shown = LineAsDrawn(line);
    ASSERT_TRUE(shown.found);
    EXPECT_TRUE(shown.visible);
    EXPECT_GT(SelectionsOverLine(), 0);

    Filters().SetFilterDisplayed(kEdgesFilter, false);
    EXPECT_FALSE(LineAsDrawn(line).visible);
    EXPECT_EQ(SelectionsOverLine(), 0) << "a filtered-off category is not selectable";
}

TEST_F(FilteredSceneTest, SecondAdapterJoinsWithoutResettingTheFilters)
{
    // The filter is on before the second adapter exists, so resetting or rebuilding the styles on
    // joining would show as a changed value or key.
    Filters().SetFilterDisplayed(kEdgesFilter, true);
    const HC_KEY topology = StyleSegment(kTopologyStyle);
    {
        auto second = MakeAdapter();
        EXPECT_EQ(StyleLibraryUsers::Count(), 2);
        EXPECT_EQ(StyleSegment(kTopologyStyle), topology) << "one style library for both";
        EXPECT_EQ(LocalLeaf(kTopologyStyle, "lines"), "on");
    }
    EXPECT_EQ(StyleLibraryUsers::Count(), 1);
    EXPECT_EQ(StyleSegment(kTopologyStyle), topology) << "the remaining adapter keeps the library";
}

TEST_F(FilteredSceneTest, DestroyingOneAdapterLeavesTheOthersFiltersAndHiding)
{
    // The second adapter has to exist before the first goes; otherwise the count would drop to
    // zero and the library would be deleted in between.
    auto second = MakeAdapter();
    DestroyAdapter();

    ASSERT_NE(StyleSegment(kTopologyStyle), -1);
    ASSERT_NE(StyleSegment("hiddenstyle"), -1);
    const HC_KEY line = BuildFilteredLine(*second);
    second->Filters().SetFilterDisplayed(kEdgesFilter, true);
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "lines"), "on");
    EXPECT_TRUE(second->Filters().IsFilterDisplayed(kEdgesFilter));

    SetNodeVisible(*second, false);
    const HC_KEY node = LookupSegment(std::string(kPicturePath) + "/1/5");
    // Hiding appends a style after the filter's own and does not replace it, which is why showing
    // the node again leaves just the filter style.
    EXPECT_EQ(LocalAttribute(node, "styles"),
              std::string(kLibraryPath) + "/filter2710," + kLibraryPath + "/hiddenstyle");
    EXPECT_FALSE(LineAsDrawn(line).visible) << "hidden";

    SetNodeVisible(*second, true);
    EXPECT_EQ(LocalAttribute(node, "styles"), std::string(kLibraryPath) + "/filter2710");

    second.reset();
    EXPECT_EQ(StyleSegment(""), -1) << "the last adapter takes the library with it";
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
