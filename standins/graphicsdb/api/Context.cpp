/*
 * Creates the process-wide context on first use and resets it in place, keeping the direct
 * database pointer and the Noise bits in step.
 */
#include "api/Context.h"

namespace graphicsdb {

Context *Context::current_ = nullptr;
Database *Context::currentDatabase_ = nullptr;
unsigned char Noise::bits_ = Noise::kNoContext;

Context &Context::create()
{
    // Never destroyed: callers' own static destructors may still call in at exit.
    current_ = new Context();
    Noise::set(Noise::kNoContext, false);
    return *current_;
}

Context::Context()
    : database_(std::make_unique<Database>(errors_)), viewing_(std::make_unique<ViewingModule>(*database_))
{
    currentDatabase_ = database_.get();
}

void Context::reset()
{
    // The viewing module was built on a reference to the database, so it goes first and is made
    // again last; currentDatabase_ must follow the new database.
    viewing_.reset();
    database_.reset();
    errors_ = ErrorChannel();
    database_ = std::make_unique<Database>(errors_);
    currentDatabase_ = database_.get();
    viewing_ = std::make_unique<ViewingModule>(*database_);
    journal_ = Journal();
    Noise::set(Noise::kJournal, false);
    faults_.clear();
}

} // namespace graphicsdb
