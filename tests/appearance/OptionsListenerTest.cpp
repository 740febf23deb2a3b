/*
 * Checks how the adapter brings its own rendering options into line with another options object
 * reported to it, and when it tells its view. A test edits source_, reports it through the
 * adapter's options, then reads the copies from a recording listener and the calls from a
 * recording view. Hooks on the listener run during the copying, so they can sample half-copied
 * state or send a second report from inside.
 */
#include "bridge/View3DAdapterHoops.h"
#include "graphicsdb/embedding.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/testing/RecordingOptionsListener.h"
#include "kavlocore/testing/RecordingView3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::RGBAColor;
using KavloCore::RenderingOptions;
using KavloCore::Testing::RecordingView3D;

// Notify makes no graphics call, so no database is needed: an adapter, its view, and a listener
// beside the adapter on the adapter's own options that sees every value the adapter copies.
class OptionsListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The adapter's filter manager and hide strategy build their styles while it is made.
        ASSERT_EQ(GraphicsDb_Reset(), 1);
        adapter_ = std::make_unique<View3DAdapterHoops>();
        adapter_->SetView3D(&view_);
        own().AddListener(&copies_);
        // From here the two objects hold equal values, so a test's own edits to source_ are the
        // differences Notify finds.
        source_ = own();
    }

    // The adapter goes first, while the view and listener it was given by raw pointer still exist.
    // Members are destroyed in reverse order of declaration, so without this adapter_ would
    // outlive both.
    void TearDown() override { adapter_.reset(); }

    RenderingOptions& own() { return *adapter_->GetDisplayOptions(); }
    // Reports source_ to the adapter, as the host reports a changed options object.
    void notifyFromSource() { own().NotifyListeners(&source_); }
    // The copies the adapter made: each one notifies with the adapter's own options.
    int copiesMade()
    {
        int copies = 0;
        for (const KavloCore::IRenderingOptions* options : copies_.Notifications()) {
            // Objects are told apart by address, not by value: a report carrying source_ is left
            // out even when both hold equal values.
            copies += options == &own() ? 1 : 0;
        }
        return copies;
    }

    // One mark per value, in the order Notify compares them: "x" where the adapter's value equals
    // the source's, "-" where it does not yet.
    std::string matchedRows()
    {
        const RenderingOptions& o = own();
        const RenderingOptions& s = source_;
        // A value that was equal from the start is marked "x" too, so the marks show progress only
        // for values a test made different. A new row belongs at the place where Notify compares
        // that value.
        const bool rows[] = {
            o.GetDisplayFaces() == s.GetDisplayFaces(),
            o.GetDisplayEdges() == s.GetDisplayEdges(),
            o.GetDisplayVertices() == s.GetDisplayVertices(),
            o.GetDisplayTessellation() == s.GetDisplayTessellation(),
            o.GetDisplayClouds() == s.GetDisplayClouds(),
            o.GetDisplayPMI() == s.GetDisplayPMI(),
            o.GetDefaultFaceColor() == s.GetDefaultFaceColor(),
            o.GetDefaultEdgeColor() == s.GetDefaultEdgeColor(),
            o.GetDefaultTessEdgeColor() == s.GetDefaultTessEdgeColor(),
            o.GetDefaultVertexColor() == s.GetDefaultVertexColor(),
            o.GetDefaultCloudColor() == s.GetDefaultCloudColor(),
            o.GetDefaultPMIColor() == s.GetDefaultPMIColor(),
        };
        std::string marks;
        for (const bool matched : rows) {
            marks += matched ? 'x' : '-';
        }
        return marks;
    }

    std::unique_ptr<View3DAdapterHoops> adapter_;
    RecordingView3D view_;
    KavloCore::Testing::RecordingOptionsListener copies_;
    RenderingOptions source_;
};

TEST_F(OptionsListenerTest, CopiesExactlyWhatDiffersAndCallsTheViewOnce)
{
    source_.SetDisplayEdges(!own().GetDisplayEdges());
    source_.SetDefaultFaceColor(RGBAColor(1, 2, 3, 4));
    // Which of the two values the adapter's options hold at each copy: "E" edges, "F" face colour.
    std::vector<std::string> progress;
    copies_.SetHook([&](KavloCore::IRenderingOptions* options) {
        // The report carrying source_ reaches this listener as well and would add an entry that
        // stands for no copy.
        if (options != &own()) {
            return;
        }
        const bool edges = own().GetDisplayEdges() == source_.GetDisplayEdges();
        const bool face = own().GetDefaultFaceColor() == source_.GetDefaultFaceColor();
        progress.push_back(std::string(edges ? "E" : "-") + (face ? "F" : "-"));
    });

    notifyFromSource();

    EXPECT_EQ(copiesMade(), 2);
    // The edges flag is copied first, while the face colour still differs, giving "E-"; the colour
    // follows, giving "EF". The reverse order would start with "-F".
    EXPECT_EQ(progress, (std::vector<std::string>{"E-", "EF"})) << "copied in table order";
    EXPECT_EQ(own().GetDisplayEdges(), source_.GetDisplayEdges());
    EXPECT_EQ(own().GetDefaultFaceColor(), source_.GetDefaultFaceColor());
    EXPECT_EQ(view_.Count(RecordingView3D::kOnRenderingOptionsChanged), 1);
    EXPECT_EQ(view_.LastOptions(), &own()) << "the view gets the adapter's own options";
}

TEST_F(OptionsListenerTest, AllTwelveValuesAreKeptInStep)
{
    source_.SetDisplayFaces(!source_.GetDisplayFaces());
    source_.SetDisplayEdges(!source_.GetDisplayEdges());
    source_.SetDisplayVertices(!source_.GetDisplayVertices());
    source_.SetDisplayTessellation(!source_.GetDisplayTessellation());
    source_.SetDisplayClouds(!source_.GetDisplayClouds());
    source_.SetDisplayPMI(!source_.GetDisplayPMI());
    // Six distinct colours, so that one copied into another's place would not compare equal, as it
    // could if they shared a value.
    source_.SetDefaultFaceColor(RGBAColor(1, 1, 1, 255));
    source_.SetDefaultEdgeColor(RGBAColor(2, 2, 2, 255));
    source_.SetDefaultTessEdgeColor(RGBAColor(3, 3, 3, 255));
    source_.SetDefaultVertexColor(RGBAColor(4, 4, 4, 255));
    source_.SetDefaultCloudColor(RGBAColor(5, 5, 5, 255));
    source_.SetDefaultPMIColor(RGBAColor(6, 6, 6, 255));

    // After each copy, which of the twelve values (in comparison order) already match the source.
    std::vector<std::string> progress;
    copies_.SetHook([&](KavloCore::IRenderingOptions* options) {
        if (options == &own()) {
            progress.push_back(matchedRows());
        }
    });

    notifyFromSource();

    // All twelve values differ at the start, so the k-th copy leaves k marks of "x" in front:
    // after the third, faces, edges and vertices match and nine do not. A skipped, repeated or
    // reordered copy changes the list.
    EXPECT_EQ(progress, (std::vector<std::string>{"x-----------", "xx----------", "xxx---------", "xxxx--------",
                                                  "xxxxx-------", "xxxxxx------", "xxxxxxx-----", "xxxxxxxx----",
                                                  "xxxxxxxxx---", "xxxxxxxxxx--", "xxxxxxxxxxx-", "xxxxxxxxxxxx"}))
        << "faces, edges, vertices, tessellation, clouds, PMI, then the face, edge, tessellation edge, "
           "vertex, cloud and PMI colours";
    EXPECT_EQ(copiesMade(), 12);
    EXPECT_EQ(own().GetDisplayFaces(), source_.GetDisplayFaces());
    EXPECT_EQ(own().GetDisplayEdges(), source_.GetDisplayEdges());
    EXPECT_EQ(own().GetDisplayVertices(), source_.GetDisplayVertices());
    EXPECT_EQ(own().GetDisplayTessellation(), source_.GetDisplayTessellation());
    EXPECT_EQ(own().GetDisplayClouds(), source_.GetDisplayClouds());
    EXPECT_EQ(own().GetDisplayPMI(), source_.GetDisplayPMI());
    EXPECT_EQ(own().GetDefaultFaceColor(), source_.GetDefaultFaceColor());
    EXPECT_EQ(own().GetDefaultEdgeColor(), source_.GetDefaultEdgeColor());
    EXPECT_EQ(own().GetDefaultTessEdgeColor(), source_.GetDefaultTessEdgeColor());
    EXPECT_EQ(own().GetDefaultVertexColor(), source_.GetDefaultVertexColor());
    EXPECT_EQ(own().GetDefaultCloudColor(), source_.GetDefaultCloudColor());
    EXPECT_EQ(own().GetDefaultPMIColor(), source_.GetDefaultPMIColor());
    EXPECT_EQ(view_.Count(RecordingView3D::kOnRenderingOptionsChanged), 1);
}

struct UnchangedCase {
    const char* name;
    bool fromOwnOptions;
    bool highlightOnly;
};

class OptionsUnchangedTest : public OptionsListenerTest, public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(OptionsUnchangedTest, SetsNothingAndLeavesTheViewAlone)
{
    const RGBAColor highlight = own().GetHighlightColor();
    if (GetParam().highlightOnly) {
        source_.SetHighlightColor(RGBAColor(9, 9, 9, 255));
    }
    if (GetParam().fromOwnOptions) {
        own().NotifyListeners();
    } else {
        notifyFromSource();
    }
    // The adapter's own report reaches the recording listener too; it is no copy.
    EXPECT_EQ(copiesMade(), GetParam().fromOwnOptions ? 1 : 0);
    EXPECT_EQ(own().GetHighlightColor(), highlight) << "the highlight colour is never copied";
    EXPECT_EQ(view_.Count(RecordingView3D::kOnRenderingOptionsChanged), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsUnchangedTest,
                         ::testing::Values(UnchangedCase{"EqualOptions", false, false},
                                           UnchangedCase{"OwnOptions", true, false},
                                           UnchangedCase{"HighlightColourOnly", false, true}),
                         [](const ::testing::TestParamInfo<UnchangedCase>& info) {
                             // GoogleTest requires these names to be unique within the suite and
                             // made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(OptionsListenerTest, WithoutAViewTheValuesAreStillCopied)
{
    // SetUp attached view_, so a count of zero at the end also shows that the adapter no longer
    // uses the earlier pointer.
    adapter_->SetView3D(nullptr);
    source_.SetDisplayPMI(!source_.GetDisplayPMI());
    notifyFromSource();
    EXPECT_EQ(own().GetDisplayPMI(), source_.GetDisplayPMI());
    EXPECT_EQ(view_.Count(RecordingView3D::kOnRenderingOptionsChanged), 0);
}

// A notification that arrives while Notify is copying (here: another options object reported to
// the adapter from inside the first copy) is turned away and changes nothing.
TEST_F(OptionsListenerTest, NotificationDuringNotifyIsIgnored)
{
    // Taken before any edit, so it keeps the old edges value. Once the first copy has changed the
    // adapter's edges, it differs there as well as in vertices; were the nested report handled, it
    // would also undo the edges just copied.
    RenderingOptions intruder(own());
    intruder.SetDisplayVertices(!own().GetDisplayVertices());
    source_.SetDisplayEdges(!own().GetDisplayEdges());
    const bool vertices = own().GetDisplayVertices();
    bool reported = false;
    copies_.SetHook([&](KavloCore::IRenderingOptions* options) {
        if (options == &own() && !reported) {
            // Set before the nested report: a copy made by that report would enter this hook again
            // with the adapter's options, and the flag stops it from reporting without end.
            reported = true;
            own().NotifyListeners(&intruder);
        }
    });

    notifyFromSource();

    ASSERT_TRUE(reported);
    EXPECT_EQ(own().GetDisplayEdges(), source_.GetDisplayEdges());
    EXPECT_EQ(own().GetDisplayVertices(), vertices) << "the intruder's value is not copied";
    EXPECT_EQ(copiesMade(), 1);
    EXPECT_EQ(view_.Count(RecordingView3D::kOnRenderingOptionsChanged), 1);

    // Once Notify has returned, the same report is heard.
    copies_.SetHook(nullptr);
    // This copies the vertices and turns the edges back to their old value too, because intruder
    // still holds it.
    own().NotifyListeners(&intruder);
    EXPECT_EQ(own().GetDisplayVertices(), intruder.GetDisplayVertices());
}

// Notify turns away reports while it is running, so that state has to end on an exception too;
// otherwise the second report here would be ignored like a nested one.
TEST_F(OptionsListenerTest, AnExceptionFromTheViewDoesNotSilenceLaterNotifications)
{
    view_.SetRenderingOptionsChangedHook([](RenderingOptions*) { throw std::runtime_error("view failed"); });
    source_.SetDisplayFaces(!source_.GetDisplayFaces());
    EXPECT_THROW(notifyFromSource(), std::runtime_error);

    view_.SetRenderingOptionsChangedHook(nullptr);
    // The second report needs a difference of its own, because one that finds none does not call
    // the view.
    source_.SetDisplayEdges(!source_.GetDisplayEdges());
    notifyFromSource();
    EXPECT_EQ(own().GetDisplayEdges(), source_.GetDisplayEdges());
    // The call that threw is counted as well, hence 2.
    EXPECT_EQ(view_.Count(RecordingView3D::kOnRenderingOptionsChanged), 2);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
