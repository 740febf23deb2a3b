// The inspection API's view of the last selection: every entry with its uncapped key list.
#include "graphicsdb/testing/inspect.h"

#include "api/Context.h"

using graphicsdb::Context;
using graphicsdb::SelectionEntry;

extern "C" {

int GraphicsDb_Selection_Count(void)
{
    return Context::instance().viewing().selection().list().count();
}

int GraphicsDb_Inspect_Selection(int i, GraphicsDb_Selection *out)
{
    const SelectionEntry *entry = Context::instance().viewing().selection().list().entry(i);
    if (entry == nullptr || out == nullptr) {
        return 0;
    }
    out->key_count = static_cast<int>(entry->keys.size());
    out->keys = entry->keys.data();
    for (int c = 0; c < 3; ++c) {
        out->window[c] = entry->window[c];
        out->world[c] = entry->world[c];
    }
    out->distance = entry->distance;
    out->z = entry->z;
    return 1;
}

} // extern "C"
