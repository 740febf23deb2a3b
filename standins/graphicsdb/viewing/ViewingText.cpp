#include "graphicsdb/viewing/ViewingText.h"

#include <string>

namespace graphicsdb {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Normalized(const char *text)
{
    std::string out;
    bool pendingBlank = false;
    for (const char *p = text; *p != '\0'; ++p) {
        if (IsBlank(*p)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) {
            out.push_back(' ');
            pendingBlank = false;
        }
        out.push_back(Lower(*p));
    }
    return out;
}

} // namespace

bool equalsKeyword(const char *text, const char *keyword)
{
    if (text == nullptr || keyword == nullptr) {
        return false;
    }
    return Normalized(text) == Normalized(keyword);
}

} // namespace graphicsdb
