#pragma once

#include "api/FaultInjector.h"
#include "api/Journal.h"
#include "core/Database.h"
#include "core/ErrorChannel.h"
#include "graphicsdb/viewing/ViewingModule.h"

#include <memory>

namespace graphicsdb {

// The process-wide state behind the flat functions: the database, its error channel, the journal and
// the fault injector. One thread, no locks.
class Context {
public:
    static Context &instance()
    {
        // Never destroyed: callers' own static destructors may still call in at exit.
        static Context *context = new Context();
        return *context;
    }

    ErrorChannel &errors() { return errors_; }
    Database &database() { return *database_; }
    // Views, cached boxes and the last selection of the database; made and dropped with it.
    ViewingModule &viewing() { return *viewing_; }
    Journal &journal() { return journal_; }
    FaultInjector &faults() { return faults_; }
    // Back to the state of a freshly loaded library: empty tree, no errors, no handler, journal off.
    void reset();

private:
    Context();
    ErrorChannel errors_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<ViewingModule> viewing_;
    Journal journal_;
    FaultInjector faults_;
};

} // namespace graphicsdb
