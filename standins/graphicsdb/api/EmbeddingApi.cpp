// The embedding API: reset, aliases and the error channel. Windows and cameras live with the viewing model.
#include "graphicsdb/embedding.h"

#include "api/Context.h"

using graphicsdb::Context;

namespace {
struct CodeName {
    int code;
    const char *name;
};
// GraphicsDb_Code_Name scans this table from the top and returns the first match, so the order is
// free as long as no code is listed twice. A new code needs a row here, or its name comes out as
// "?".
constexpr CodeName kCodeNames[] = {
    {GRAPHICSDB_OK, "OK"},
    {GRAPHICSDB_W_CLAMPED, "W_CLAMPED"},
    {GRAPHICSDB_W_KEY_DROPPED, "W_KEY_DROPPED"},
    {GRAPHICSDB_W_TRUNCATED, "W_TRUNCATED"},
    {GRAPHICSDB_W_PARTIAL, "W_PARTIAL"},
    {GRAPHICSDB_E_INVALID_KEY, "E_INVALID_KEY"},
    {GRAPHICSDB_E_WRONG_KIND, "E_WRONG_KIND"},
    {GRAPHICSDB_E_WRONG_FRAME, "E_WRONG_FRAME"},
    {GRAPHICSDB_E_NOTHING_OPEN, "E_NOTHING_OPEN"},
    {GRAPHICSDB_E_TOO_DEEP, "E_TOO_DEEP"},
    {GRAPHICSDB_E_NULL_POINTER, "E_NULL_POINTER"},
    {GRAPHICSDB_E_BAD_COUNT, "E_BAD_COUNT"},
    {GRAPHICSDB_E_BAD_INDEX, "E_BAD_INDEX"},
    {GRAPHICSDB_E_BAD_VALUE, "E_BAD_VALUE"},
    {GRAPHICSDB_E_BAD_GEOMETRY, "E_BAD_GEOMETRY"},
    {GRAPHICSDB_E_BAD_PATH, "E_BAD_PATH"},
    {GRAPHICSDB_E_UNKNOWN_ALIAS, "E_UNKNOWN_ALIAS"},
    {GRAPHICSDB_E_NO_SUCH_SEGMENT, "E_NO_SUCH_SEGMENT"},
    {GRAPHICSDB_E_PATH_TOO_LONG, "E_PATH_TOO_LONG"},
    {GRAPHICSDB_E_NAME_IN_USE, "E_NAME_IN_USE"},
    {GRAPHICSDB_E_KEY_IN_USE, "E_KEY_IN_USE"},
    {GRAPHICSDB_E_BAD_KEY_VALUE, "E_BAD_KEY_VALUE"},
    {GRAPHICSDB_E_NO_OWNER, "E_NO_OWNER"},
    {GRAPHICSDB_E_CYCLE, "E_CYCLE"},
    {GRAPHICSDB_E_OBJECT_OPEN, "E_OBJECT_OPEN"},
    {GRAPHICSDB_E_OPTION_SYNTAX, "E_OPTION_SYNTAX"},
    {GRAPHICSDB_E_UNKNOWN_OPTION, "E_UNKNOWN_OPTION"},
    {GRAPHICSDB_E_BAD_OPTION_VALUE, "E_BAD_OPTION_VALUE"},
    {GRAPHICSDB_E_TEXT_TOO_LONG, "E_TEXT_TOO_LONG"},
    {GRAPHICSDB_E_NOT_FOUND, "E_NOT_FOUND"},
    {GRAPHICSDB_E_NO_SELECTION, "E_NO_SELECTION"},
    {GRAPHICSDB_E_NO_SEARCH, "E_NO_SEARCH"},
    {GRAPHICSDB_E_NO_MEMORY, "E_NO_MEMORY"},
    {GRAPHICSDB_E_INJECTED, "E_INJECTED"},
};
constexpr const char *kUnknownCode = "?";
} // namespace

extern "C" {

int GraphicsDb_Reset(void)
{
    // The context object stays and its contents are replaced. The error handler goes with the old
    // error channel, so a caller that wants one has to set it again after a reset.
    Context::instance().reset();
    return 1;
}

int GraphicsDb_Define_Alias(const char *alias, const char *pathname)
{
    Context &context = Context::instance();
    // This function does not go through ApiCall, so it has to name itself in the error channel; it
    // is neither journaled nor subject to fault injection.
    context.errors().beginCall("GraphicsDb_Define_Alias");
    try {
        return context.database().defineAlias(alias, pathname) ? 1 : 0;
    } catch (...) {
        // Stops any exception at the C interface. The caller gets the same 0 as for an alias that
        // defineAlias turned down, and the recorded code tells the two apart.
        context.errors().error(GRAPHICSDB_E_NO_MEMORY, "internal failure");
        return 0;
    }
}

void GraphicsDb_Set_Error_Handler(GraphicsDb_Error_Handler handler, void *user)
{
    Context::instance().errors().setHandler(handler, user);
}

int GraphicsDb_Last_Error(GraphicsDb_Error *out)
{
    // Without a place to write to, the answer is 0, the same as when last() has nothing to give.
    if (!out)
        return 0;
    return Context::instance().errors().last(*out) ? 1 : 0;
}

long long GraphicsDb_Error_Count(void) { return Context::instance().errors().count(); }

void GraphicsDb_Clear_Errors(void) { Context::instance().errors().clear(); }

const char *GraphicsDb_Code_Name(int code)
{
    for (const auto &entry : kCodeNames)
        if (entry.code == code)
            return entry.name;
    // This and the table's names are string literals, so the returned pointer stays valid and must
    // not be freed.
    return kUnknownCode;
}

} // extern "C"
