// The viewing and selection state that lives beside one database and goes with it: cached boxes and
// hierarchies (through the database's change listener), views on segments, and the last selection.
#pragma once

#include "graphicsdb/selection/SelectionService.h"
#include "graphicsdb/viewing/ViewingService.h"

namespace graphicsdb {

class Database;

class ViewingModule {
public:
    explicit ViewingModule(Database &database) : viewing_(database), selection_(database, viewing_.boxes()) {}
    ViewingModule(const ViewingModule &) = delete;
    ViewingModule &operator=(const ViewingModule &) = delete;

    ViewingService &viewing() { return viewing_; }
    SelectionService &selection() { return selection_; }

private:
    ViewingService viewing_;
    SelectionService selection_;
};

} // namespace graphicsdb
