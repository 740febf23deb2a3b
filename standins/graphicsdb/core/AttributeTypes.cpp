/*
 * Supplies display names for channels and leaves, and the 4x4 matrix arithmetic. The name lookups
 * do no range check, so callers must pass an index below the matching count.
 */
#include "core/AttributeTypes.h"

namespace graphicsdb {

namespace {
constexpr const char *kChannelNames[kChannelCount] = {"faces", "edges", "lines", "markers", "text"};
constexpr const char *kLeafNames[kLeafCount] = {"faces",    "edges", "lines",  "polygons",       "markers only",
                                                "vertices", "text",  "lights", "cutting planes", "cut geometry"};
} // namespace

const char *channelName(int channel) { return kChannelNames[channel]; }
const char *leafName(int leaf) { return kLeafNames[leaf]; }

MatrixD multiply(const MatrixD &a, const MatrixD &b)
{
    // The product is built in a local, so the result may be assigned back to either operand.
    // Translation sits in elements 12 to 14: moving x by 1, then scaling by 2, gives r[12] = 1 * 2
    // = 2.
    MatrixD r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return r;
}

MatrixD widen(const Matrix &m)
{
    MatrixD r{};
    for (int i = 0; i < 16; ++i)
        r[i] = m[i];
    return r;
}

} // namespace graphicsdb
