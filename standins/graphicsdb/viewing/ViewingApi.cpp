// The flat viewing functions: coordinate computations, and the embedding API's windows and cameras. Each
// is a thin forward into the viewing module that lives beside the database.
#include "hoops/hc.h"

#include "api/ApiCall.h"
#include "graphicsdb/embedding.h"

using graphicsdb::ApiCall;
using graphicsdb::Context;
using graphicsdb::Database;
using graphicsdb::JournalArgs;
using graphicsdb::ViewingService;

namespace {

// Goes through the context on each call instead of keeping a reference: the first viewing() gives
// the module beside the database, the second the service inside it.
ViewingService &viewing()
{
    return Context::instance().viewing().viewing();
}

constexpr const char *kInternalFailure = "internal failure";

// The embedding functions are not journaled (the journal records HC_ calls); they name the call for its
// error records and turn internal failures into E_NO_MEMORY.
template <class Body> int embeddingCall(const char *function, Body &&body)
{
    // The call is named before the body runs, so that errors the body reports are recorded under
    // this function's name.
    Context &context = Context::instance();
    context.errors().beginCall(function);
    try {
        // The service's own 1 or 0 passes through unchanged. The body runs before this function
        // returns, so the callers' lambdas can capture their arguments by reference.
        return body();
    } catch (...) {
        // These functions are called through C linkage, so no exception may leave them. Whatever
        // the body throws ends here as one error record and the failure value 0.
        context.errors().error(GRAPHICSDB_E_NO_MEMORY, kInternalFailure);
        return 0;
    }
}

} // namespace

extern "C" {

HC_BOOL HC_Compute_Coordinates(const char *segment, const char *in_system, const float in[3], const char *out_system,
                               float out[3])
{
    // The first lambda describes the arguments for the journal, the second does the work. The
    // result array is marked as output() because it holds nothing meaningful until the call has
    // run. The Database parameter stays unnamed, since the service holds its own reference.
    return ApiCall::run(
        "HC_Compute_Coordinates", HC_BOOL(0),
        [&] { return JournalArgs().text(segment).text(in_system).array(3).text(out_system).output(); },
        [&](Database &) { return viewing().computeCoordinates(segment, in_system, in, out_system, out); });
}

HC_BOOL HC_Compute_Circumcuboid(const char *segment, float min[3], float max[3])
{
    return ApiCall::run(
        "HC_Compute_Circumcuboid", HC_BOOL(0), [&] { return JournalArgs().text(segment).output().output(); },
        [&](Database &) { return viewing().computeCircumcuboid(segment, min, max); });
}

HC_BOOL HC_Compute_Circumcuboid_By_Key(HC_KEY key, float min[3], float max[3])
{
    // Unlike the call by pathname, which answers in the named segment's own object coordinates,
    // this one answers in those of the current segment. The result therefore depends on which
    // segment is current.
    return ApiCall::run(
        "HC_Compute_Circumcuboid_By_Key", HC_BOOL(0), [&] { return JournalArgs().integer(key).output().output(); },
        [&](Database &) { return viewing().computeCircumcuboidByKey(key, min, max); });
}

HC_BOOL HC_Compute_Transform(const char *segment, const char *in_system, const char *out_system, float matrix[16])
{
    return ApiCall::run(
        "HC_Compute_Transform", HC_BOOL(0),
        [&] { return JournalArgs().text(segment).text(in_system).text(out_system).output(); },
        [&](Database &) { return viewing().computeTransform(segment, in_system, out_system, matrix); });
}

HC_BOOL HC_Compute_Transformed_Points(int count, const float *points, const float matrix[16], float *out)
{
    // The count goes into the journal as given; the check for a negative count comes later, in the
    // service.
    return ApiCall::run(
        "HC_Compute_Transformed_Points", HC_BOOL(0),
        [&] { return JournalArgs().integer(count).array(count).array(16).output(); },
        [&](Database &) { return viewing().computeTransformedPoints(count, points, matrix, out); });
}

int GraphicsDb_Set_Window(const char *segment, int width_px, int height_px)
{
    return embeddingCall("GraphicsDb_Set_Window", [&] { return viewing().setWindow(segment, width_px, height_px); });
}

int GraphicsDb_Set_Camera(const char *segment, const double position[3], const double target[3], const double up[3],
                          double field_width, double field_height, const char *projection)
{
    return embeddingCall("GraphicsDb_Set_Camera", [&] {
        return viewing().setCamera(segment, position, target, up, field_width, field_height, projection);
    });
}

int GraphicsDb_Show_Window(const char *segment, int *width_px, int *height_px)
{
    return embeddingCall("GraphicsDb_Show_Window", [&] { return viewing().showWindow(segment, width_px, height_px); });
}

int GraphicsDb_Show_Camera(const char *segment, double position[3], double target[3], double up[3], double *field_width,
                           double *field_height, char *projection, int capacity)
{
    // The capacity belongs to the projection buffer alone. When the name cannot be written there,
    // the call returns 0 and the other outputs keep their values.
    return embeddingCall("GraphicsDb_Show_Camera", [&] {
        return viewing().showCamera(segment, position, target, up, field_width, field_height, projection, capacity);
    });
}

} // extern "C"
