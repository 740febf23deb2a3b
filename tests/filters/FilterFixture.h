#pragma once

#include "bridge/View3DAdapterHoops.h"
#include "filters/FilterManagerHoops.h"
#include "hoops/hc.h"
#include "support/AdapterFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KavloHoops {
namespace Testing {

// An adapter that hands out its filter manager by reference, the way the host reaches it.
class FilterProbeAdapter : public View3DAdapterHoops {
public:
    KavloCore::AFilterManager& Filters() { return *GetFilterManager(); }
};

// A fresh graphics database with the picture of AdapterFixture, and one adapter whose filter manager built
// the style library. At the end every adapter is gone, so the library must be gone too.
class FilterFixture : public ::testing::Test {
public:
    static constexpr const char* kPicture = AdapterFixture::kPicture;
    static constexpr const char* kPicturePath = AdapterFixture::kPicturePath;
    static constexpr const char* kLibraryPath = "/style library/qlbr";

protected:
    void SetUp() override;
    void TearDown() override;

    FilterProbeAdapter& Adapter() { return *adapter_; }
    KavloCore::AFilterManager& Filters() { return adapter_->Filters(); }
    void DestroyAdapter() { adapter_.reset(); }
    // A further adapter with the same picture.
    std::unique_ptr<FilterProbeAdapter> MakeAdapter();

    // Native key of a style segment ("filter2710"; "" is the library itself), or -1.
    static HC_KEY StyleSegment(const std::string& name);
    // One visibility leaf of a style segment as the segment itself sets it: "on", "off" or "".
    static std::string LocalLeaf(const std::string& styleName, const std::string& leaf);
    // Starts a build, opens node 1 below the picture and creates node id under it; CloseNodes ends
    // the build and closes the picture too.
    void OpenNodes(FilterProbeAdapter& adapter, unsigned long long id);
    void CloseNodes(FilterProbeAdapter& adapter);

private:
    std::unique_ptr<FilterProbeAdapter> adapter_;
};

} // namespace Testing
} // namespace KavloHoops
