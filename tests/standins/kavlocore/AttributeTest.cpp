/*
 * Pins down the attribute classes through their shared base and then through their own getters. A
 * table holding one instance of each kind checks the reported type, its numeric code and the
 * result of Clone. Further tests cast clones back to their concrete class to show that the values
 * came along, and check what the transform does with the array it is given. The tests share no
 * state, so their order does not matter.
 */
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/AttributeHighlight.h"
#include "kavlocore/AttributeLineStyle.h"
#include "kavlocore/AttributeTransform.h"
#include "kavlocore/AttributeVisibility.h"

#include <gtest/gtest.h>

#include <memory>

namespace KavloCore {
namespace {

TEST(Attribute, TypesAndCodes)
{
    // The zeros are never read back here; the constructor just needs sixteen doubles to read from.
    const double matrix[16] = {};
    const struct {
        const char* name;
        std::shared_ptr<Attribute> attribute;
        AttributeType type;
        // Compared apart from the enumerator, so renumbering the enumeration fails here even
        // though the type check would still pass.
        int code;
    } cases[] = {
        {"color", std::make_shared<AttributeColor>(RGBAColor(1, 2, 3)), AttributeTypeColor, 0},
        {"highlight", std::make_shared<AttributeHighlight>(), AttributeTypeHighlight, 1},
        {"transform", std::make_shared<AttributeTransform>(matrix), AttributeTypeTransform, 2},
        {"filter", std::make_shared<AttributeFilter>(10002), AttributeTypeFilter, 3},
        {"visibility", std::make_shared<AttributeVisibility>(false), AttributeTypeVisibility, 4},
        {"line style", std::make_shared<AttributeLineStyle>("dashed", 2.0f), AttributeTypeLineStyle, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.attribute->GetType(), c.type);
        EXPECT_EQ(static_cast<int>(c.attribute->GetType()), c.code);
        // Clone hands over a new object that the caller must delete, hence the unique_ptr.
        const std::unique_ptr<Attribute> clone(c.attribute->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), c.attribute.get());
        EXPECT_EQ(clone->GetType(), c.type);
    }
}

TEST(Attribute, ValuesSurviveCloning)
{
    const AttributeColor color(RGBAColor(1, 2, 3, 4), true);
    const std::unique_ptr<Attribute> colorClone(color.Clone());
    EXPECT_EQ(static_cast<AttributeColor&>(*colorClone).GetValue(), RGBAColor(1, 2, 3, 4));
    EXPECT_TRUE(static_cast<AttributeColor&>(*colorClone).HasPriority());
    EXPECT_FALSE(AttributeColor(RGBAColor()).HasPriority());

    const AttributeLineStyle style("dashdot", 2.5f);
    const std::unique_ptr<Attribute> styleClone(style.Clone());
    EXPECT_EQ(static_cast<AttributeLineStyle&>(*styleClone).GetStyleName(), "dashdot");
    EXPECT_EQ(static_cast<AttributeLineStyle&>(*styleClone).GetValue(), 2.5f);

    EXPECT_EQ(AttributeFilter(10004).GetValue(), 10004);
    EXPECT_FALSE(AttributeVisibility(false).GetValue());
}

TEST(AttributeTransform, KeepsValuesUntransposedAndNullMeansIdentity)
{
    double matrix[16];
    for (int i = 0; i < 16; ++i) {
        matrix[i] = i + 1.0;
    }
    const AttributeTransform transform(matrix, true);
    // Overwriting the source after construction shows that the transform keeps its own copy:
    // element 12 still reads 12 + 1 = 13.
    matrix[12] = -99.0;
    EXPECT_EQ(transform.GetValue()[12], 13.0);
    EXPECT_EQ(transform.GetValue()[3], 4.0);
    EXPECT_TRUE(transform.GetFlag());

    const AttributeTransform identity(nullptr);
    EXPECT_FALSE(identity.GetFlag());
    for (int i = 0; i < 16; ++i) {
        // In a flat 4x4 matrix the diagonal sits at 0, 5, 10 and 15, exactly the indices divisible
        // by 5.
        EXPECT_EQ(identity.GetValue()[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    }
}

} // namespace
} // namespace KavloCore
