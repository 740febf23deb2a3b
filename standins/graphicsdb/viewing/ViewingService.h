// The viewing model behind the HC_ and embedding functions: windows and cameras on segments, conversions
// between the four coordinate systems, transforms, transformed points and circumcuboids. Each function
// checks its arguments first and reports through the database's error channel; a failure changes
// nothing.
#pragma once

#include "hoops/hc.h"
#include "graphicsdb/viewing/SubtreeBoxes.h"

namespace graphicsdb {

class Database;
class Segment;

class ViewingService {
public:
    explicit ViewingService(Database &database);

    SubtreeBoxes &boxes() { return boxes_; }

    // Embedding API: 1 on success, 0 on failure.
    int setWindow(const char *segment, int width, int height);
    int setCamera(const char *segment, const double position[3], const double target[3], const double up[3],
                  double fieldWidth, double fieldHeight, const char *projection);
    int showWindow(const char *segment, int *width, int *height);
    int showCamera(const char *segment, double position[3], double target[3], double up[3], double *fieldWidth,
                   double *fieldHeight, char *projection, int capacity);

    HC_BOOL computeCoordinates(const char *segment, const char *inSystem, const float in[3], const char *outSystem,
                               float out[3]);
    HC_BOOL computeTransform(const char *segment, const char *inSystem, const char *outSystem, float matrix[16]);
    HC_BOOL computeTransformedPoints(int count, const float *points, const float matrix[16], float *out);
    HC_BOOL computeCircumcuboid(const char *segment, float min[3], float max[3]);
    HC_BOOL computeCircumcuboidByKey(HC_KEY key, float min[3], float max[3]);

private:
    // An existing segment named by a pathname (reports when missing).
    Segment *existing(const char *pathname);
    // A segment named by a pathname, created when missing (for attaching a view).
    Segment *existingOrCreated(const char *pathname);
    HC_BOOL writeBox(const Box3 &box, float min[3], float max[3]);

    Database &database_;
    SubtreeBoxes boxes_;
};

} // namespace graphicsdb
