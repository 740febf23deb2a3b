/*
 * Splits an option string into a tree of clauses, each with a keyword, a value if there is one,
 * and the source text for error messages. Scanner works by recursive descent over one shared
 * position: parseList calls parseClause, which reads a keyword and its value, and a parenthesised
 * value leads back to parseList one level deeper. Failures travel up as false while the first
 * message is kept. parse then checks that the whole text was used, and hands out no clauses if
 * anything failed.
 */
#include "options/OptionParser.h"

namespace graphicsdb {

namespace {

constexpr const char *kUnbalancedOpen = "unbalanced '(' in ";
constexpr const char *kUnbalancedClose = "unbalanced ')' in ";
constexpr const char *kUnbalancedQuote = "unterminated quote in ";
constexpr const char *kEmptyValue = "'=' with no value in ";
constexpr const char *kTrailing = "unexpected text after a value in ";
// Bounds the recursion, and with it the stack: the top level is depth 0, so 64 nested lists pass
// and a 65th fails.
constexpr int kMaxDepth = 64;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Holds a view, not a copy, so the text must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Stops in front of a ')' without consuming it. The caller decides whether it closes a list or
    // is stray, so the same loop serves the top level and nested lists.
    bool parseList(std::vector<OptionClause> &out, int depth)
    {
        if (depth > kMaxDepth)
            return fail(kUnbalancedOpen);
        for (;;) {
            skipBlanks();
            if (atEnd() || peek() == ')')
                return true;
            // Spare commas are skipped: ",a,,b," gives two clauses.
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            OptionClause clause;
            if (!parseClause(clause, depth))
                return false;
            out.push_back(std::move(clause));
            skipBlanks();
            if (atEnd() || peek() == ')')
                return true;
            // Reached when text follows a closing quote or parenthesis, as in "a = (b) c".
            if (peek() != ',')
                return fail(kTrailing);
            ++pos_;
        }
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // Needs a position inside the text, so check atEnd first.
    char peek() const { return text_[pos_]; }
    const std::string &error() const { return error_; }
    // Returns false so that callers can report and leave in one statement. Later messages are
    // dropped, which keeps the one closest to the cause.
    bool fail(const char *what)
    {
        if (error_.empty())
            error_ = std::string(what) + "\"" + std::string(text_) + "\"";
        return false;
    }

private:
    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++pos_;
    }

    bool parseClause(OptionClause &clause, int depth)
    {
        const std::size_t start = pos_;
        // A group without a keyword becomes a clause whose keyword stays empty.
        if (peek() == '(') {
            if (!parseListValue(clause.value, depth))
                return false;
            clause.source = std::string(trim(text_.substr(start, pos_ - start)));
            return true;
        }
        while (!atEnd() && peek() != '=' && peek() != ',' && peek() != ')') {
            if (peek() == '(' || peek() == '"' || peek() == '\'')
                return fail(kTrailing);
            ++pos_;
        }
        // Blanks inside a keyword are allowed, so "Merge  Shells" becomes the one keyword "merge
        // shells".
        clause.keyword = OptionParser::normalizeWord(text_.substr(start, pos_ - start));
        if (!atEnd() && peek() == '=') {
            ++pos_;
            skipBlanks();
            // Covers "a=", "a=,b" and "(a=)".
            if (atEnd() || peek() == ',' || peek() == ')')
                return fail(kEmptyValue);
            if (!parseValue(clause.value, depth))
                return false;
        }
        clause.source = std::string(trim(text_.substr(start, pos_ - start)));
        return true;
    }

    bool parseListValue(OptionValue &value, int depth)
    {
        ++pos_;   // '('
        const std::size_t inner = pos_;
        value.kind = OptionValue::Kind::List;
        if (!parseList(value.clauses, depth + 1))
            return false;
        // parseList succeeds at the end of the text too, so this is where a missing ')' shows up.
        if (atEnd())
            return fail(kUnbalancedOpen);
        // The raw inner text is kept beside the clauses for values whose own syntax isn't a comma
        // list, such as "r=1 g=0 b=0".
        value.text = std::string(trim(text_.substr(inner, pos_ - inner)));
        ++pos_;   // ')'
        return true;
    }

    bool parseValue(OptionValue &value, int depth)
    {
        const char c = peek();
        if (c == '(')
            return parseListValue(value, depth);
        if (c == '"' || c == '\'') {
            // The quote ends at the next character of the same sort and there are no escapes, so
            // "it's" can hold a single quote inside double ones. Quoted text isn't trimmed.
            const std::size_t close = text_.find(c, pos_ + 1);
            if (close == std::string_view::npos)
                return fail(kUnbalancedQuote);
            value.kind = OptionValue::Kind::Quoted;
            value.text = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return true;
        }
        // An atom runs to the next ',' or ')' at its own depth; parentheses inside it must balance.
        const std::size_t start = pos_;
        // Counts open parentheses inside the atom, so the comma in "f(a,b),c" at depth 1 is kept
        // and the atom is "f(a,b)".
        int nested = 0;
        while (!atEnd()) {
            const char d = peek();
            if (d == '(')
                ++nested;
            else if (d == ')') {
                // This ')' belongs to the enclosing list and is left for it to consume.
                if (nested == 0)
                    break;
                --nested;
            } else if (d == ',' && nested == 0)
                break;
            else if (d == '"' || d == '\'')
                return fail(kUnbalancedQuote);
            ++pos_;
        }
        if (nested != 0)
            return fail(kUnbalancedOpen);
        value.kind = OptionValue::Kind::Atom;
        value.text = std::string(trim(text_.substr(start, pos_ - start)));
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

OptionParser::Result OptionParser::parse(std::string_view text)
{
    Result result;
    Scanner scanner(text);
    // Empty or blank text succeeds with no clauses; whether that is an error is up to the caller.
    if (!scanner.parseList(result.clauses, 0)) {
        result.ok = false;
        result.error = scanner.error();
    } else if (!scanner.atEnd()) {   // a ')' with no '(' before it
        // For "a)b" the list ends at the ')' with text still left, which is how a stray one is
        // noticed.
        scanner.fail(kUnbalancedClose);
        result.ok = false;
        result.error = scanner.error();
    }
    if (!result.ok)
        result.clauses.clear();
    return result;
}

// "  Merge   SHELLS " becomes "merge shells". Only ASCII capitals are folded, so other bytes pass
// unchanged and the locale has no say.
std::string OptionParser::normalizeWord(std::string_view text)
{
    std::string out;
    // A run of blanks is held back until the next character, which turns it into a single space.
    bool blank = false;
    for (char c : trim(text)) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank)
            out.push_back(' ');
        blank = false;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

} // namespace graphicsdb
