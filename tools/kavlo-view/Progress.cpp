/*
 * Routes each message through show, which prints nothing without a terminal. Stage and Done reset
 * the last percentage, so the next Step prints at once.
 */
#include "Progress.h"

#include <cstdio>
#include <unistd.h>

namespace KavloView {

Progress::Progress() : terminal_(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress()
{
    Done();
}

void Progress::show(const std::string& line)
{
    if (!terminal_) {
        return;
    }
    // Carriage return, the text, then clear to the end of the line.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    shown_ = true;
}

void Progress::Stage(const std::string& text)
{
    lastPercent_ = -1;
    show(text + " ...");
}

void Progress::Step(const std::string& text, long long done, long long total)
{
    if (total <= 0) {
        return;
    }
    const int percent = static_cast<int>(100 * done / total);
    // Going from 5% to 7% stays in band 1 and prints nothing; 10% enters band 2. Since -1 / 5 is
    // 0, the second test lets a first 0% through.
    if (percent / 5 == lastPercent_ / 5 && lastPercent_ >= 0) {
        return;
    }
    lastPercent_ = percent;
    show(text + " " + std::to_string(percent) + "%");
}

void Progress::Done()
{
    if (terminal_ && shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
    shown_ = false;
    lastPercent_ = -1;
}

} // namespace KavloView
