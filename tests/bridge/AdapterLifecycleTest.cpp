/*
 * Checks how adapters are made, what they own and what outlives them. Factories pass their name
 * and default driver to the adapters they make, also after being copied, moved or assigned, while
 * an adapter built directly has an empty name and the DX9 driver. The other tests use the
 * fixture's adapter to check the types of its parts, its highlight colour and its view pointer,
 * and one calls the module entry point.
 */
#include "support/AdapterFixture.h"

#include "appearance/HideStrategyHoopsBridge.h"
#include "appearance/HighlightStrategyHoopsBridge.h"
#include "bridge/View3DAdapterHoops.h"
#include "bridge/View3DAdapterHoops3DDriverFactory.h"
#include "bridge/View3DAdapterHoopsDX11Factory.h"
#include "bridge/View3DAdapterHoopsDX9Factory.h"
#include "bridge/View3DAdapterHoopsFactory.h"
#include "bridge/View3DAdapterHoopsOpenGL2Factory.h"
#include "bridge/View3DAdapterHoopsOpenGLFactory.h"
#include "filters/FilterManagerHoops.h"
#include "geometry/GeometryItemFactoryHoops.h"
#include "kavlocore/Node.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/testing/RecordingView3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// Declared by hand with C linkage, so name and linkage must match the definition or the test will
// not link.
extern "C" int KAVLO_MODULE_BridgeHoops();

namespace KavloHoops {
namespace Testing {
namespace {

using AdapterPtr = std::unique_ptr<KavloCore::AView3DAdapter>;

template <typename Factory> AdapterPtr makeWith()
{
    // The factory is gone once the adapter is returned, so the adapter has to work without it; the
    // caller owns the adapter through the smart pointer.
    Factory factory;
    return AdapterPtr(factory.MakeView3DAdapter());
}

// Holds a factory's two operations as std::function, which hides the factory's type so that
// different factory classes fit in one array.
struct FactoryCase {
    const char* label;
    std::function<AdapterPtr()> make;
    std::function<std::string()> factoryName;
    const char* name;
    View3DAdapterHoops::Driver driver;
};

template <typename Factory> FactoryCase factoryCase(const char* label, const char* name, View3DAdapterHoops::Driver driver)
{
    return {label, &makeWith<Factory>, [] { return Factory().GetName(); }, name, driver};
}

class AdapterLifecycleTest : public AdapterFixture {};

TEST_F(AdapterLifecycleTest, FactoriesSetNameAndDriver)
{
    const FactoryCase cases[] = {
        factoryCase<View3DAdapterHoopsFactory>("base", "View3DAdapterHoops", View3DAdapterHoops::DX9),
        factoryCase<View3DAdapterHoopsDX9Factory>("dx9", "View3DAdapterHoopsDX9", View3DAdapterHoops::DX9),
        factoryCase<View3DAdapterHoopsDX11Factory>("dx11", "View3DAdapterHoopsDX11", View3DAdapterHoops::DX11),
        factoryCase<View3DAdapterHoopsOpenGLFactory>("opengl", "View3DAdapterHoopsOpenGL", View3DAdapterHoops::OpenGL),
        factoryCase<View3DAdapterHoopsOpenGL2Factory>("opengl2", "View3DAdapterHoopsOpenGL2",
                                                      View3DAdapterHoops::OpenGL2),
        factoryCase<View3DAdapterHoops3DDriverFactory>("3d", "View3DAdapterHoops3DDriver",
                                                       View3DAdapterHoops::Driver3D),
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.factoryName(), c.name);
        const AdapterPtr adapter = c.make();
        auto* hoops = dynamic_cast<View3DAdapterHoops*>(adapter.get());
        // A fatal check, because the lines below dereference the pointer; it ends the whole test,
        // not just this case.
        ASSERT_NE(hoops, nullptr);
        EXPECT_EQ(hoops->GetName(), c.name);
        EXPECT_EQ(hoops->GetDefaultDriver(), c.driver);
    }
    // Pins the enumerator's number, so renumbering it fails here.
    EXPECT_EQ(static_cast<int>(View3DAdapterHoops::Driver3D), 4);
}

TEST_F(AdapterLifecycleTest, CopiedAndMovedFactoriesMakeTheSameAdapters)
{
    View3DAdapterHoopsDX11Factory original;
    View3DAdapterHoopsDX11Factory copied(original);
    View3DAdapterHoopsFactory assigned;
    // The assignment slices: assigned stays a plain View3DAdapterHoopsFactory and takes only the
    // base part of the OpenGL2 factory. That its adapter is still an OpenGL2 one shows that name
    // and driver are held in that base part and not supplied by overrides.
    assigned = View3DAdapterHoopsOpenGL2Factory();
    View3DAdapterHoopsDX11Factory moved(std::move(copied));
    for (View3DAdapterHoopsFactory* factory : {static_cast<View3DAdapterHoopsFactory*>(&original),
                                               static_cast<View3DAdapterHoopsFactory*>(&moved), &assigned}) {
        const AdapterPtr adapter(factory->MakeView3DAdapter());
        EXPECT_EQ(adapter->GetName(), factory->GetName());
    }
    EXPECT_EQ(moved.GetName(), "View3DAdapterHoopsDX11");
    EXPECT_EQ(assigned.GetName(), "View3DAdapterHoopsOpenGL2");
    const AdapterPtr fromAssigned(assigned.MakeView3DAdapter());
    EXPECT_EQ(static_cast<View3DAdapterHoops&>(*fromAssigned).GetDefaultDriver(), View3DAdapterHoops::OpenGL2);
}

TEST_F(AdapterLifecycleTest, DirectConstructionHasNoNameAndDriverZero)
{
    // The base factory gives the same driver but the name View3DAdapterHoops, so the empty name is
    // what marks an adapter built without a factory.
    EXPECT_EQ(Adapter().GetName(), "");
    EXPECT_EQ(Adapter().GetDefaultDriver(), View3DAdapterHoops::DX9);
    EXPECT_NE(Adapter().GetSegmentManager(), nullptr);
    ASSERT_NE(Adapter().GetRootNode(), nullptr);
    EXPECT_EQ(Adapter().GetRootNode()->Id(), 1u);
    EXPECT_FALSE(std::is_copy_constructible<View3DAdapterHoops>::value);
    EXPECT_FALSE(std::is_copy_assignable<View3DAdapterHoops>::value);
}

TEST_F(AdapterLifecycleTest, OwnedMembersAreTheBackEndsOwn)
{
    // dynamic_cast gives null for a missing object as well as for one of another type, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<GeometryItemFactoryHoops*>(Adapter().GetGeometryItemFactory()), nullptr);
    EXPECT_NE(dynamic_cast<HighlightStrategyHoopsBridge*>(Adapter().GetHighlightStrategy()), nullptr);
    EXPECT_NE(dynamic_cast<HideStrategyHoopsBridge*>(Adapter().GetHideStrategy()), nullptr);
    EXPECT_NE(dynamic_cast<FilterManagerHoops*>(Adapter().GetFilterManager()), nullptr);
}

TEST_F(AdapterLifecycleTest, HighlightColourIsSetAtConstruction)
{
    ASSERT_NE(Adapter().GetDisplayOptions(), nullptr);
    EXPECT_EQ(Adapter().GetDisplayOptions()->GetHighlightColor(), KavloCore::RGBAColor(255, 204, 0, 255));
    EXPECT_EQ(HighlightColorName, "HighlightColor");
}

TEST_F(AdapterLifecycleTest, ViewIsTheLastOneSetAndOutlivesTheAdapter)
{
    KavloCore::Testing::RecordingView3D other;
    EXPECT_EQ(Adapter().GetView3D(), &View());
    Adapter().SetView3D(&other);
    EXPECT_EQ(Adapter().GetView3D(), &other);
    Adapter().SetView3D(nullptr);
    EXPECT_EQ(Adapter().GetView3D(), nullptr);
    // Attached again so that the adapter is destroyed while it holds this pointer. The view is a
    // local object the adapter must not delete, and the count of 1 below also shows that
    // destruction made no OnClearAll call of its own.
    Adapter().SetView3D(&other);
    DestroyAdapter();
    other.OnClearAll();
    EXPECT_EQ(other.Count(KavloCore::Testing::RecordingView3D::kOnClearAll), 1);
}

TEST_F(AdapterLifecycleTest, ModuleEntryAndVersion)
{
    EXPECT_EQ(KAVLO_MODULE_BridgeHoops(), 1);
    EXPECT_FALSE(View3DAdapterHoops::HoopsVersion().empty());
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
