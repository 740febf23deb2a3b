#include "graphicsdb/viewing/ViewingText.h"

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

// Reads a text lower-cased, without blanks at either end and with each run of blanks inside read as one
// space, one character at a time: keywords compare without building strings.
class NormalizedReader {
public:
    explicit NormalizedReader(const char *text) : p_(text) { skipBlanks(); }

    // The next character, or '\0' at the end.
    char next()
    {
        if (*p_ == '\0') {
            return '\0';
        }
        if (IsBlank(*p_)) {
            skipBlanks();
            return *p_ == '\0' ? '\0' : ' ';
        }
        return Lower(*p_++);
    }

private:
    void skipBlanks()
    {
        while (*p_ != '\0' && IsBlank(*p_)) {
            ++p_;
        }
    }

    const char *p_;
};

} // namespace

bool equalsKeyword(const char *text, const char *keyword)
{
    if (text == nullptr || keyword == nullptr) {
        return false;
    }
    NormalizedReader a(text);
    NormalizedReader b(keyword);
    for (;;) {
        const char c = a.next();
        if (c != b.next()) {
            return false;
        }
        if (c == '\0') {
            return true;
        }
    }
}

} // namespace graphicsdb
