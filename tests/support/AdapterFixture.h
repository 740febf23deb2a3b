#pragma once

#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"
#include "hoops/hc.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/ScopedAllowThrow.h"
#include "kavlocore/testing/DebugCapture.h"
#include "kavlocore/testing/RecordingView3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KavloHoops {
namespace Testing {

// Each test gets a fresh graphics database; a picture "?Picture" three levels below the root with a
// window and a camera; an adapter (made directly) whose segment manager knows the picture and whose
// view is a recording view; the debug stream captured; and the throw switch off. At the end the adapter
// is destroyed and the database must be consistent.
class AdapterFixture : public ::testing::Test {
public:
    static constexpr const char* kPicture = "?Picture";
    static constexpr const char* kPicturePath = "/driver/view/picture";
    static constexpr int kWindowWidth = 640;
    static constexpr int kWindowHeight = 480;
    // Orthographic camera looking down -z at the origin, seeing -1..1 in x and y.
    static constexpr double kCameraPosition[3] = {0.0, 0.0, 5.0};
    static constexpr double kCameraTarget[3] = {0.0, 0.0, 0.0};
    static constexpr double kCameraUp[3] = {0.0, 1.0, 0.0};
    static constexpr double kFieldSize = 2.0;

    // Depths of the three stacks that every operation must leave balanced.
    struct StackDepths {
        int segments;  // the segment manager's open-segment stack
        int nodes;     // the adapter's open-node stack
        int frames;    // the graphics database's open frames
    };

    // Resets the graphics database to the picture alone, with its window and camera. Wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    static void ResetToPicture();

protected:
    void SetUp() override;
    void TearDown() override;

    View3DAdapterHoops& Adapter() { return *adapter_; }
    SegmentManager& Segments() { return *adapter_->GetSegmentManager(); }
    // The adapter's hide strategy, which the host reaches through the base's protected member.
    KavloCore::IViewDoUndoStrategy& HideStrategy();
    KavloCore::Testing::RecordingView3D& View() { return view_; }
    // Everything written to dbg during the test.
    std::string DebugText() const { return debug_.Text(); }
    // Destroys the adapter early (the fixture then skips it at the end).
    void DestroyAdapter() { adapter_.reset(); }

    // Native key of the picture segment.
    HC_KEY PictureKey() const;
    // Native key of the segment at a pathname below the picture ("1/5"), or -1. "" is the picture.
    HC_KEY NodeSegment(const std::string& relative) const;
    // Makes the view open node 1 at the start of a build (or create it "ROOT"), as a host view does.
    void OpenRootOnTopNode();

    StackDepths Depths() const;
    // All three depths equal the expected ones.
    void ExpectDepths(const StackDepths& expected) const;
    // No node open, at most the picture left on the segment manager's stack, and the database holding
    // exactly as many frames as the segment manager recorded.
    void ExpectNothingOpenBeyondPicture() const;

private:
    KavloCore::Testing::DebugCapture debug_;
    KavloCore::ScopedAllowThrow noThrow_{false};
    KavloCore::Testing::RecordingView3D view_;
    std::unique_ptr<View3DAdapterHoops> adapter_;
};

// Gtest output of the depths.
std::ostream& operator<<(std::ostream& out, const AdapterFixture::StackDepths& depths);
bool operator==(const AdapterFixture::StackDepths& a, const AdapterFixture::StackDepths& b);

} // namespace Testing
} // namespace KavloHoops
