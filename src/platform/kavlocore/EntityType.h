#pragma once

#include <cstdint>

namespace KavloCore {

// Kinds of modelling entity. Unscoped so that it widens with its sign.
enum EntityType : std::int32_t {
    EntityTypeNone = -1,
    EntityTypeVertex = 10000,
    EntityTypeEdge = 10001,
    EntityTypeFace = 10002,
    EntityTypePointCloud = 10004,
    EntityTypePMI = 10005,
    EntityTypeVis = 10006,
    EntityTypeText = 10009,
    EntityTypePMI1 = 10100,
    EntityTypePMI2 = 10101,
    EntityTypePMI3 = 10102,
    EntityTypePMI4 = 10103,
    EntityTypePMI5 = 10104,
    EntityTypePMI6 = 10105,
    EntityTypeConstruction = 20000
};

} // namespace KavloCore
