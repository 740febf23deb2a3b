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
    // One load and test on every call, rather than a guard variable and a load.
    static Context &instance() { return current_ ? *current_ : create(); }
    // The context's database, one load away, for the per-vertex calls (ApiCall::runQuick); only while
    // Noise tells that the context exists.
    static Database &currentDatabase() { return *currentDatabase_; }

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
    [[gnu::noinline, gnu::cold]] static Context &create();

    [[gnu::visibility("hidden")]] static Context *current_;   // read directly, as Noise::bits_
    [[gnu::visibility("hidden")]] static Database *currentDatabase_;   // current_'s database_
    ErrorChannel errors_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<ViewingModule> viewing_;
    Journal journal_;
    FaultInjector faults_;
};

} // namespace graphicsdb
