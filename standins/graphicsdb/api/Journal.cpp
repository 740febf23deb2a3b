/*
 * Builds one text per recorded call and keeps the latest ones in a bounded queue. The caller first
 * chains JournalArgs calls, which append to a single string in call order; record then joins that
 * string with the function name, the result and the error codes.
 */
#include "api/Journal.h"

#include "graphicsdb/embedding.h"

#include <cstdio>

namespace graphicsdb {

const std::string *Journal::entry(long long i) const
{
    // Checked while still signed, so a negative index gives null instead of converting to a huge
    // position. Index 0 is the oldest entry still held, so indexes shift down once old entries are
    // dropped.
    if (i < 0 || i >= static_cast<long long>(entries_.size()))
        return nullptr;
    return &entries_[static_cast<std::size_t>(i)];
}

void Journal::record(const char *function, const std::string &arguments, const std::string &result,
                     const std::vector<int> &codes)
{
    std::string line = std::string(function) + "(" + arguments + ")";
    if (!result.empty())
        line += " -> " + result;
    for (int code : codes)
        line += std::string(" !") + GraphicsDb_Code_Name(code);
    if (entries_.size() >= kCapacity)
        entries_.pop_front();
    entries_.push_back(std::move(line));
}

void JournalArgs::separate()
{
    if (!text_.empty())
        text_ += ", ";
}

JournalArgs &JournalArgs::text(const char *value)
{
    separate();
    text_ += value ? "\"" + std::string(value) + "\"" : std::string("NULL");
    return *this;
}

JournalArgs &JournalArgs::number(double value)
{
    separate();
    // The longest "%.17g" output is 24 characters, as in -1.7976931348623157e+308, so 40 leaves
    // room to spare.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    text_ += buffer;
    return *this;
}

JournalArgs &JournalArgs::integer(long long value)
{
    separate();
    text_ += std::to_string(value);
    return *this;
}

JournalArgs &JournalArgs::array(long long count)
{
    separate();
    text_ += "[" + std::to_string(count) + "]";
    return *this;
}

JournalArgs &JournalArgs::output()
{
    separate();
    text_ += "out";
    return *this;
}

} // namespace graphicsdb
