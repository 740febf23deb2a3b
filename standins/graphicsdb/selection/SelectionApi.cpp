// The flat selection functions: a thin forward into the selection service beside the database.
#include "hoops/hc.h"

#include "api/ApiCall.h"

using graphicsdb::ApiCall;
using graphicsdb::Context;
using graphicsdb::Database;
using graphicsdb::JournalArgs;
using graphicsdb::SelectionService;

namespace {

SelectionService &selection()
{
    return Context::instance().viewing().selection();
}

// For functions whose parameters are all output pointers: the journal gets one output mark per
// pointer, as 6 for HC_Show_Selection_Position.
JournalArgs outputs(int count)
{
    JournalArgs args;
    for (int i = 0; i < count; ++i) {
        args.output();
    }
    return args;
}

} // namespace

extern "C" {

int HC_Compute_Selection_By_Area(const char *display, const char *start_segment, const char *action, double left,
                                 double right, double bottom, double top)
{
    return ApiCall::run(
        "HC_Compute_Selection_By_Area", 0,
        [&] {
            // The arguments are added in the order of the signature.
            return JournalArgs()
                .text(display)
                .text(start_segment)
                .text(action)
                .number(left)
                .number(right)
                .number(bottom)
                .number(top);
        },
        [&](Database &) {
            // The Database passed in is not needed, because the service holds its own reference to
            // it.
            return selection().computeByArea(display, start_segment, action, left, right, bottom, top);
        });
}

// A new selection already stands on its first entry, so read that before calling this. With three
// entries the calls return 1, 1 and then 0.
HC_BOOL HC_Find_Related_Selection(void)
{
    return ApiCall::run(
        "HC_Find_Related_Selection", HC_BOOL(0), [] { return JournalArgs(); },
        [&](Database &) { return selection().findRelated(); });
}

void HC_Show_Selection_Keys(int *count, HC_KEY keys[])
{
    ApiCall::runVoid(
        "HC_Show_Selection_Keys", [] { return outputs(2); }, [&](Database &) { selection().showKeys(count, keys); });
}

// Gives the full length of the key list, which a caller can use to size the buffer for
// HC_Show_Selection_Keys_Sized.
void HC_Show_Selection_Keys_Count(int *count)
{
    ApiCall::runVoid(
        "HC_Show_Selection_Keys_Count", [] { return outputs(1); },
        [&](Database &) { selection().showKeysCount(count); });
}

void HC_Show_Selection_Keys_Sized(int capacity, int *count, HC_KEY keys[])
{
    // The capacity is an input and is journalled by value; the two pointers are marked as outputs.
    ApiCall::runVoid(
        "HC_Show_Selection_Keys_Sized", [&] { return JournalArgs().integer(capacity).output().output(); },
        [&](Database &) { selection().showKeysSized(capacity, count, keys); });
}

// The buffer must have room for HC_TEXT_MAX characters, the limit the service writes with.
void HC_Show_Selection_Pathname(char *pathname)
{
    ApiCall::runVoid(
        "HC_Show_Selection_Pathname", [] { return outputs(1); },
        [&](Database &) { selection().showPathname(pathname); });
}

// All six pointers are required; if one is null, none is written.
void HC_Show_Selection_Position(float *window_x, float *window_y, float *window_z, float *x, float *y, float *z)
{
    ApiCall::runVoid(
        "HC_Show_Selection_Position", [] { return outputs(6); },
        [&](Database &) { selection().showPosition(window_x, window_y, window_z, x, y, z); });
}

} // extern "C"
