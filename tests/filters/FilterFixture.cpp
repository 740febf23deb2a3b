/*
 * Gives each filter test a reset graphics database and one adapter, then checks on the way out
 * that nothing is left behind. Setup insists that no style library user exists before the adapter
 * is made; teardown destroys the adapter first, because the library goes with its last user. The
 * lookups and node helpers in between serve the test bodies.
 */
#include "FilterFixture.h"

#include "bridge/SegmentManager.h"
#include "filters/StyleLibraryUsers.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include <cstring>

namespace KavloHoops {
namespace Testing {

void FilterFixture::SetUp()
{
    // A failed ASSERT inside a called function returns only from that function; the wrapper stops
    // SetUp too.
    ASSERT_NO_FATAL_FAILURE(AdapterFixture::ResetToPicture());
    ASSERT_EQ(StyleLibraryUsers::Count(), 0);
    adapter_ = MakeAdapter();
    GraphicsDb_Clear_Errors();
}

void FilterFixture::TearDown()
{
    adapter_.reset();
    EXPECT_EQ(StyleLibraryUsers::Count(), 0);
    EXPECT_EQ(GraphicsDb_Lookup(kLibraryPath), -1) << "the last filter manager deletes the style library";
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    EXPECT_EQ(ConsistencyReport(), "");
}

std::unique_ptr<FilterProbeAdapter> FilterFixture::MakeAdapter()
{
    auto adapter = std::make_unique<FilterProbeAdapter>();
    adapter->GetSegmentManager()->SetPicture(kPicture);
    return adapter;
}

HC_KEY FilterFixture::StyleSegment(const std::string& name)
{
    return LookupSegment(name.empty() ? std::string(kLibraryPath) : std::string(kLibraryPath) + "/" + name);
}

std::string FilterFixture::LocalLeaf(const std::string& styleName, const std::string& leaf)
{
    // The local visibility lists the leaves a segment sets, "faces=on,edges=off,...".
    const std::string list = "," + LocalAttribute(StyleSegment(styleName), "visibility") + ",";
    // The commas on both sides force a whole-name match: in ",faces=on,edges=off," the leaf edges
    // is found at 9, and its value runs from 16 to the comma at 19.
    const std::string wanted = "," + leaf + "=";
    const std::size_t at = list.find(wanted);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t begin = at + wanted.size();
    return list.substr(begin, list.find(',', begin) - begin);
}

void FilterFixture::OpenNodes(FilterProbeAdapter& adapter, const unsigned long long id)
{
    adapter.StartConstruction(nullptr);
    ASSERT_TRUE(adapter.OpenNode(1));
    ASSERT_TRUE(adapter.CreateNode(id, u"node"));
}

void FilterFixture::CloseNodes(FilterProbeAdapter& adapter)
{
    adapter.CloseNode();
    adapter.EndConstruction();
    // The build leaves the picture open; nothing else here needs it.
    SegmentManager& segments = *adapter.GetSegmentManager();
    // Brings the open depth back to zero, which TearDown checks.
    segments.CloseSegments(segments.NOpenSegments());
}

} // namespace Testing
} // namespace KavloHoops
