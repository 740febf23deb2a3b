// Area selection behind the HC_ functions: runs a selection over a display's view, keeps its snapshot,
// walks it and answers for the current entry.
#pragma once

#include "hoops/hc.h"
#include "graphicsdb/selection/AreaSelector.h"
#include "graphicsdb/selection/SelectionList.h"

namespace graphicsdb {

class Database;
class SubtreeBoxes;

class SelectionService {
public:
    SelectionService(Database &database, SubtreeBoxes &boxes);

    const SelectionList &list() const { return list_; }

    int computeByArea(const char *display, const char *startSegment, const char *action, double left, double right,
                      double bottom, double top);
    HC_BOOL findRelated();
    // At most HC_SELECTION_KEYS_MAX keys; a longer list is cut with W_TRUNCATED.
    void showKeys(int *count, HC_KEY keys[]);
    void showKeysCount(int *count);
    void showKeysSized(int capacity, int *count, HC_KEY keys[]);
    void showPathname(char *pathname);
    void showPosition(float *windowX, float *windowY, float *windowZ, float *x, float *y, float *z);

private:
    // The current entry, or null with E_NO_SELECTION.
    const SelectionEntry *current();
    void writeKeys(const SelectionEntry &entry, int capacity, int *count, HC_KEY keys[]);

    Database &database_;
    AreaSelector selector_;
    SelectionList list_;
};

} // namespace graphicsdb
