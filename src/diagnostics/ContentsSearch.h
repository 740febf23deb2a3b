#pragma once

#include "hoops/hc.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace KavloHoops {

// One contents search of the current segment, ended when the object goes out of scope, so that an
// exception thrown while the entries are read cannot leave the search open in the graphics library.
class ContentsSearch {
public:
    ContentsSearch(const char* segment, const char* filter) : type_(HC_TEXT_MAX, '\0')
    {
        HC_Begin_Contents_Search(segment, filter);
    }

    ContentsSearch(const ContentsSearch&) = delete;
    ContentsSearch& operator=(const ContentsSearch&) = delete;

    ~ContentsSearch()
    {
        HC_End_Contents_Search();
    }

    // The next entry: false at the end. type and key are left as they were then.
    bool Next(std::string& type, long long& key)
    {
        std::fill(type_.begin(), type_.end(), '\0');
        HC_KEY found = -1;
        if (!HC_Find_Contents(&type_[0], &found)) {
            return false;
        }
        type.assign(type_.c_str(), std::strlen(type_.c_str()));
        key = found;
        return true;
    }

private:
    // Heap buffer: the search may run at every level of a deep walk.
    std::string type_;
};

} // namespace KavloHoops
