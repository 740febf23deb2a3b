/*
 * The constructor raises and the destructor lowers one file-local counter, which the static
 * LiveCount reads, while the three overridden operations leave their arguments untouched and Test
 * reports no hit.
 */
#include "kavlocore/testing/TestGeometryItem.h"

namespace KavloCore {
namespace Testing {

namespace {
int liveCount = 0;
} // namespace

TestGeometryItem::TestGeometryItem(const unsigned long long& id)
    : AGeometryItem(id)
{
    ++liveCount;
}

TestGeometryItem::~TestGeometryItem()
{
    --liveCount;
}

void TestGeometryItem::Update(const double*) {}

void TestGeometryItem::GetCenter(float*) {}

bool TestGeometryItem::Test(const Ray&, double&)
{
    return false;
}

int TestGeometryItem::LiveCount()
{
    return liveCount;
}

} // namespace Testing
} // namespace KavloCore
