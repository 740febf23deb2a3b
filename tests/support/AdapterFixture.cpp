/*
 * Gives each test a freshly reset database with one picture and an adapter bound to it, and checks
 * the database once the adapter is gone. The depth helpers read the segment, node and frame stacks
 * together, so a test can take Depths before an operation and hand them to ExpectDepths
 * afterwards.
 */
#include "support/AdapterFixture.h"

#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "kavlocore/testing/Access.h"
#include "support/GraphicsTree.h"

#include <ostream>

namespace KavloHoops {
namespace Testing {

KavloCore::IViewDoUndoStrategy& AdapterFixture::HideStrategy()
{
    return *adapter_->GetHideStrategy();
}

void AdapterFixture::ResetToPicture()
{
    ASSERT_EQ(GraphicsDb_Reset(), 1);
    // The alias comes before the window and camera calls, which address the picture by it.
    ASSERT_EQ(GraphicsDb_Define_Alias(kPicture, kPicturePath), 1);
    ASSERT_EQ(GraphicsDb_Set_Window(kPicture, kWindowWidth, kWindowHeight), 1);
    ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, kCameraPosition, kCameraTarget, kCameraUp, kFieldSize, kFieldSize,
                                    "orthographic"),
              1);
}

void AdapterFixture::SetUp()
{
    // A failed ASSERT returns only from the function it stands in; this wrapper makes SetUp stop
    // too, before an adapter is built on an incomplete picture.
    ASSERT_NO_FATAL_FAILURE(ResetToPicture());
    adapter_ = std::make_unique<View3DAdapterHoops>();
    adapter_->SetView3D(&view_);
    adapter_->GetSegmentManager()->SetPicture(kPicture);
    ASSERT_EQ(GraphicsDb_Open_Depth(), 0);
    GraphicsDb_Clear_Errors();
}

void AdapterFixture::TearDown()
{
    // Cleared first, so that no injection a test left behind is in force while the adapter is
    // destroyed.
    GraphicsDb_Clear_Injections();
    // Comes before the consistency check, so that the report covers what the destructor leaves.
    // Resetting an empty pointer does nothing, which is why DestroyAdapter may run earlier.
    adapter_.reset();
    EXPECT_EQ(ConsistencyReport(), "");
}

HC_KEY AdapterFixture::PictureKey() const
{
    return LookupSegment(kPicturePath);
}

HC_KEY AdapterFixture::NodeSegment(const std::string& relative) const
{
    // "1/5" gives "/driver/view/picture/1/5", and "" gives the picture's path without a trailing
    // slash.
    return LookupSegment(relative.empty() ? std::string(kPicturePath) : std::string(kPicturePath) + "/" + relative);
}

void AdapterFixture::OpenRootOnTopNode()
{
    KavloCore::Testing::OpenRootOnTopNode(view_, *adapter_);
}

AdapterFixture::StackDepths AdapterFixture::Depths() const
{
    return {adapter_->GetSegmentManager()->NOpenSegments(), KavloCore::Testing::Access::OpenNodeCount(*adapter_),
            GraphicsDb_Open_Depth()};
}

void AdapterFixture::ExpectDepths(const StackDepths& expected) const
{
    EXPECT_EQ(Depths(), expected) << "stack of " << adapter_->GetSegmentManager()->ToString();
}

void AdapterFixture::ExpectNothingOpenBeyondPicture() const
{
    const StackDepths depths = Depths();
    EXPECT_EQ(depths.nodes, 0);
    EXPECT_LE(depths.segments, 1) << adapter_->GetSegmentManager()->ToString();
    if (depths.segments == 1) {
        EXPECT_EQ(adapter_->GetSegmentManager()->GetCurrentOpenSegment(),
                  adapter_->GetSegmentManager()->GetPictureKey());
    }
    // A frame opened without the segment manager's knowledge shows up here, for example as 1 frame
    // against 0 segments.
    EXPECT_EQ(depths.frames, depths.segments);
}

std::ostream& operator<<(std::ostream& out, const AdapterFixture::StackDepths& depths)
{
    return out << "{segments " << depths.segments << ", nodes " << depths.nodes << ", frames " << depths.frames
               << "}";
}

bool operator==(const AdapterFixture::StackDepths& a, const AdapterFixture::StackDepths& b)
{
    return a.segments == b.segments && a.nodes == b.nodes && a.frames == b.frames;
}

} // namespace Testing
} // namespace KavloHoops
