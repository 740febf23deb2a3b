// kavlo-view end to end on its built-in sample assembly: pixel facts of the written PNG before and
// after picking, hiding and filtering, and the segment-tree report.
#include "ViewerFixture.h"

#include "diagnostics/XmlWellFormed.h"

#include <fstream>
#include <sstream>

namespace KavloHoops {
namespace Testing {
namespace {

const std::vector<std::string> kFront = {"--view", "front", "--size", "320x240"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string PixelArgument(const std::array<int, 2>& p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]);
}

class KavloViewSceneTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        ViewerFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        const ViewerRun run = Render(kFront);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The plate's front side faces the camera, so it shows its own colour exactly.
        plate_ = MiddleOf(kPlate);
        plateCount_ = Image().Count(kPlate);
        ASSERT_GE(plate_[0], 0) << "no pixel shows the plate's colour";
    }

    std::array<int, 2> plate_{};
    int plateCount_ = 0;
};

TEST_F(KavloViewSceneTest, BackgroundWhereNothingIsDrawnAndBodyColoursWhereBodiesAre)
{
    EXPECT_EQ(Image().Width(), 320);
    EXPECT_EQ(Image().Height(), 240);
    EXPECT_EQ(Image().Pixel(0, 0), kBackground);
    EXPECT_EQ(Image().Pixel(319, 239), kBackground);
    EXPECT_GT(plateCount_, 1000);
    // Edges are drawn in the display options' edge colour.
    EXPECT_GT(Image().Count(kEdge), 100);
    EXPECT_EQ(Image().Count(kHighlight), 0);
}

TEST_F(KavloViewSceneTest, APickPrintsTheFacesAndHighlightsThem)
{
    const ViewerRun run = Render(With(kFront, {"--pick", PixelArgument(plate_)}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Progress shows on a terminal only; stderr is a file here.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("pick " + PixelArgument(plate_) + ": render id (1, 2, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("type 10002 (faces)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("model point "), std::string::npos) << run.out;
    EXPECT_EQ(Image().Pixel(plate_[0], plate_[1]), kHighlight);
    // The whole front side changed colour, and nothing else of the plate's colour is left.
    EXPECT_EQ(Image().Count(kPlate), 0);
    EXPECT_GE(Image().Count(kHighlight), plateCount_);
}

TEST_F(KavloViewSceneTest, SelectedPicksStayMarkedTogether)
{
    const ViewerRun first = Render(With(kFront, {"--pick", PixelArgument(plate_)}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const int alone = Image().Count(kHighlight);
    // A pick in the upper half hits the column or the dome; with --select both stay marked.
    const ViewerRun both =
        Render(With(kFront, {"--pick", PixelArgument(plate_), "--pick", "110,100", "--select"}));
    ASSERT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(Image().Pixel(plate_[0], plate_[1]), kHighlight);
    EXPECT_GT(Image().Count(kHighlight), alone);
}

TEST_F(KavloViewSceneTest, HidingWhatIsUnderAPixelShowsTheBackgroundThere)
{
    const ViewerRun run = Render(With(kFront, {"--hide", PixelArgument(plate_)}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("hide " + PixelArgument(plate_) + ": body (1, 2, "), std::string::npos) << run.out;
    EXPECT_EQ(Image().Pixel(plate_[0], plate_[1]), kBackground);
    EXPECT_EQ(Image().Count(kPlate), 0);
}

TEST_F(KavloViewSceneTest, EdgesFilteredOffLeaveNoEdgeColouredPixels)
{
    const ViewerRun run = Render(With(kFront, {"--filter", "edges=off"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Image().Count(kEdge), 0);
    EXPECT_GE(Image().Count(kPlate), plateCount_);
    const ViewerRun noFaces = Render(With(kFront, {"--filter", "faces=off,edges=on"}));
    ASSERT_EQ(noFaces.exitCode, 0) << noFaces.err;
    EXPECT_EQ(Image().Count(kPlate), 0);
    EXPECT_GT(Image().Count(kEdge), 100);
}

struct FilteredKind {
    const char* name;
    const char* filter;
    Rgb8 color;   // drawn unlit, so exactly this colour
};

class KavloViewFilterTest : public KavloViewSceneTest, public ::testing::WithParamInterface<FilteredKind> {};

TEST_P(KavloViewFilterTest, AFilterSwitchedOffRemovesItsKindOnly)
{
    const FilteredKind& c = GetParam();
    EXPECT_GT(Image().Count(c.color), 5) << "shown before the filter";
    const ViewerRun run = Render(With(kFront, {"--filter", c.filter}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Image().Count(c.color), 0);
    EXPECT_GT(Image().Count(kPlate), 0);
}

const FilteredKind kFilteredKinds[] = {
    {"edges", "edges=off", ViewerFixture::kEdge},
    {"vertices", "vertices=off", Rgb8{200, 30, 30}},
    {"clouds", "clouds=off", Rgb8{30, 60, 200}},
    {"pmi", "pmi=off", Rgb8{40, 40, 120}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, KavloViewFilterTest, ::testing::ValuesIn(kFilteredKinds),
                         [](const ::testing::TestParamInfo<FilteredKind>& info) { return info.param.name; });

TEST_F(KavloViewSceneTest, TessellationDrawsMeshEdgesInTheTessellationColour)
{
    const ViewerRun run = Render(With(kFront, {"--tessellation"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The filter styles lock the edge colour to the display options' tessellation colour.
    EXPECT_GT(Image().Count(Rgb8{0, 151, 223}), 100);
}

TEST_F(KavloViewSceneTest, TheReportIsWellFormedAndListsTheBuiltSegments)
{
    const ViewerRun run = Render(With(kFront, {"--report", "report.xml"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(InFolder("report.xml"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    EXPECT_EQ(XmlProblem(xml, false), "");
    // The root node, the scene, and the geometry kinds that were built.
    EXPECT_NE(xml.find("<Segment ID=\"1\" Name=\"1\""), std::string::npos);
    EXPECT_NE(xml.find("<Segment ID=\"2\" Name=\"2\""), std::string::npos);
    for (const char* type : {"shell", "polyline", "marker", "text"}) {
        EXPECT_NE(xml.find(std::string("<Geometry Type=\"") + type + "\""), std::string::npos) << type;
    }
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
