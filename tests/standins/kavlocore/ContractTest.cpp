// The shapes other libraries rely on: layouts, enumeration widths, copy rules, polymorphism.
#include "kavlocore/KavloCore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace KavloCore {
namespace {

static_assert(std::is_same<WideString, std::u16string>::value, "16-bit strings");

static_assert(sizeof(RGBAColor) == 4 * sizeof(unsigned short), "four 16-bit channels");
// With 2-byte channels alpha starts at byte 6, which leaves room for exactly two channels between
// it and red.
static_assert(offsetof(RGBAColor, red) == 0 && offsetof(RGBAColor, alpha) == 3 * sizeof(unsigned short),
              "channels in the order red, green, blue, alpha");
static_assert(offsetof(Ray, origin) == 0, "a ray begins with its start point");
// Three 4-byte floats give 12 bytes, so an added field, a virtual function or padding would change
// the size and stop the build.
static_assert(sizeof(FontAttr) == 3 * sizeof(float) && offsetof(FontAttr, widthScale) == 2 * sizeof(float),
              "size, spacing, width scale and nothing else");
// The parent id must follow the id directly, at byte 8 where unsigned long long has 8 bytes.
static_assert(offsetof(EntityId, id) == 0 && offsetof(EntityId, parentId) == sizeof(unsigned long long),
              "id, parent id, type");

// The sign matters as much as the width: a negative enumerator has to stay negative when it is
// widened to a larger integer.
static_assert(sizeof(EntityType) == 4 && std::is_signed<std::underlying_type<EntityType>::type>::value,
              "a signed 32-bit entity type");
// An enum class would fail this check, because it never converts implicitly and callers would then
// need casts.
static_assert(std::is_convertible<EntityType, long long>::value, "unscoped, widens implicitly");
static_assert(std::is_convertible<AttributeType, int>::value, "unscoped, converts to int");

// A node deletes the attributes and items attached to it, so a member-wise copy would delete them
// a second time.
static_assert(!std::is_copy_constructible<GeoNode>::value, "nodes are not copied");
static_assert(!std::is_copy_constructible<AGeometryItem>::value, "items are not copied");
static_assert(!std::is_copy_constructible<AView3DAdapter>::value, "adapters are not copied");
static_assert(std::is_copy_constructible<RenderingOptions>::value, "options copy their values");
static_assert(std::is_copy_constructible<Pick>::value, "picks are copied");

// Both traits are needed: a class with virtual functions may still have a non-virtual destructor,
// and deleting a derived object through such a base is undefined behaviour.
template <typename T>
constexpr bool polymorphicWithVirtualDestructor()
{
    return std::is_polymorphic<T>::value && std::has_virtual_destructor<T>::value;
}
static_assert(polymorphicWithVirtualDestructor<AView3DAdapter>(), "");
static_assert(polymorphicWithVirtualDestructor<GeoNode>(), "");
static_assert(polymorphicWithVirtualDestructor<IRenderingOptions>(), "");
static_assert(polymorphicWithVirtualDestructor<IRenderingOptionsListener>(), "");
static_assert(polymorphicWithVirtualDestructor<AGeometryItem>(), "");
static_assert(polymorphicWithVirtualDestructor<AGeometryItemFactory>(), "");
static_assert(polymorphicWithVirtualDestructor<AFilterManager>(), "");
static_assert(polymorphicWithVirtualDestructor<IViewDoUndoStrategy>(), "");
static_assert(polymorphicWithVirtualDestructor<SceneBuilder>(), "");
static_assert(polymorphicWithVirtualDestructor<AReport>(), "");
static_assert(polymorphicWithVirtualDestructor<IView3D>(), "");
static_assert(polymorphicWithVirtualDestructor<Attribute>(), "");
// Deleting a derived factory through this base type would therefore be undefined; the code that
// knows the concrete type has to end its life.
static_assert(!std::has_virtual_destructor<AView3DAdapterFactory>::value, "factories have no virtual destructor");
static_assert(!std::has_virtual_destructor<ASceneBuilderFactory>::value, "");
static_assert(std::is_copy_assignable<AView3DAdapterFactory>::value, "factories copy member-wise");

// A string literal must not silently pick the bool overload of AddAttribute.
template <typename Value, typename = void>
struct AcceptsAttribute : std::false_type {};
// Chosen only when the AddAttribute call compiles and returns void, since the second parameter
// defaults to void. A call that does not compile removes this specialization without an error, and
// the primary template answers false. Changing the return type of AddAttribute would also turn
// every answer to false.
template <typename Value>
struct AcceptsAttribute<Value, decltype(std::declval<AReport&>().AddAttribute(std::string(), std::declval<Value>()))>
    : std::true_type {};
static_assert(AcceptsAttribute<WideString>::value, "");
static_assert(AcceptsAttribute<unsigned long long>::value, "");
static_assert(AcceptsAttribute<bool>::value, "");
// A pointer converts to bool by a standard conversion, which overload resolution prefers to the
// user-defined conversion to a string class. With plain overloads alone, text would thus be taken
// as true, so the call has to be rejected at compile time.
static_assert(!AcceptsAttribute<const char*>::value, "");
static_assert(!AcceptsAttribute<const char16_t*>::value, "");

TEST(Contract, DynamicCastsReachTheKinds)
{
    // Type information lives once, in the library, so casts across the boundary work.
    const std::unique_ptr<Node> root(Node::CreateRoot());
    // The upcast hides the concrete class, so the cast back can succeed only through run-time type
    // information.
    GeoNode* asGeoNode = root.get();
    EXPECT_EQ(dynamic_cast<Node*>(asGeoNode), root.get());
    RenderingOptions options;
    IRenderingOptions* asInterface = &options;
    EXPECT_EQ(dynamic_cast<RenderingOptions*>(asInterface), &options);
}

} // namespace
} // namespace KavloCore
