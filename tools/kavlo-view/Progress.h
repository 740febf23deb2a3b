// Progress of long loads and builds, shown on stderr only when stderr is a terminal: one line,
// rewritten in place, cleared when done.
#pragma once

#include <string>

namespace KavloView {

class Progress {
public:
    Progress();
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Stage(const std::string& text);
    // done of total, shown at most every few percent.
    void Step(const std::string& text, long long done, long long total);
    void Done();

private:
    void show(const std::string& line);

    bool terminal_;
    bool shown_ = false;
    int lastPercent_ = -1;
};

} // namespace KavloView
