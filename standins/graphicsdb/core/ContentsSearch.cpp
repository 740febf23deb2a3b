/*
 * Steps through the innermost search's snapshot by cursor; a search must have begun, since back()
 * needs one.
 */
#include "core/ContentsSearch.h"

namespace graphicsdb {

const ContentsSearch::Entry *ContentsSearch::next()
{
    Search &search = searches_.back();
    if (search.cursor >= search.entries.size())
        return nullptr;
    return &search.entries[search.cursor++];
}

} // namespace graphicsdb
