/*
 * Scans XML text front to back with one cursor and yields the first problem with its offset, or ""
 * when there is none. A run skips the declaration, then consumes one root after another; names,
 * attribute values and references all move the same cursor. Failure travels through a shared error
 * string rather than exceptions, so callers of the helpers test it before going on. After '<' a
 * name or '/' must follow, which rules out comments and CDATA sections.
 */
#include "XmlWellFormed.h"

#include <cctype>
#include <set>
#include <vector>

namespace KavloHoops {
namespace Testing {

namespace {

const char* const kDeclarationStart = "<?xml";
const char* const kDeclarationEnd = "?>";

bool isNameStart(char c)
{
    // The cast matters: std::isalpha is undefined for a negative char, which bytes above 127
    // become where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

// Walks the text once; every failure leaves a message and stops.
class Checker {
public:
    explicit Checker(const std::string& text) : text_(text), pos_(0) {}

    std::string Run(bool fragment)
    {
        if (!fragment && text_.compare(0, 5, kDeclarationStart) == 0) {
            const std::size_t end = text_.find(kDeclarationEnd);
            if (end == std::string::npos) {
                return fail("unterminated declaration");
            }
            // Only the two characters of "?>" are stepped over. The root's '<' must follow at
            // once, as even a line break here counts as text outside an element.
            pos_ = end + 2;
        }
        int roots = 0;
        while (pos_ < text_.size() && error_.empty()) {
            if (text_[pos_] != '<') {
                return fail("text outside any element");
            }
            element();
            ++roots;
        }
        // The cursor is at the end of the text by now, so "<a/><b/>" is reported at offset 8 and
        // an empty document at offset 0; an empty fragment passes.
        if (error_.empty() && !fragment && roots != 1) {
            return fail("a document needs exactly one root element");
        }
        return error_;
    }

private:
    std::string fail(const std::string& what)
    {
        // The first failure wins. Callers may fail again while unwinding, and the earlier message
        // and offset must survive that.
        if (error_.empty()) {
            error_ = what + " at offset " + std::to_string(pos_);
        }
        return error_;
    }

    std::string name()
    {
        const std::size_t start = pos_;
        if (pos_ >= text_.size() || !isNameStart(text_[pos_])) {
            fail("bad name");
            return std::string();
        }
        while (pos_ < text_.size() && isNameChar(text_[pos_])) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    // After '&': a named or numeric character reference.
    void reference()
    {
        // The cursor still stands on '&'. For "&lt;" at offset 4, end is 7, the substring starts
        // at 5 with length 2, and the cursor moves on to 8.
        const std::size_t end = text_.find(';', pos_);
        if (end == std::string::npos) {
            fail("unterminated reference");
            return;
        }
        const std::string ref = text_.substr(pos_ + 1, end - pos_ - 1);
        static const std::set<std::string> named = {"amp", "lt", "gt", "quot", "apos"};
        bool ok = named.count(ref) != 0;
        // Only decimal digits count after '#': "&#65;" passes, while "&#;" fails on its length and
        // "&#x41;" on the x.
        if (!ok && ref.size() > 1 && ref[0] == '#') {
            ok = true;
            for (std::size_t i = 1; i < ref.size(); ++i) {
                ok = ok && std::isdigit(static_cast<unsigned char>(ref[i])) != 0;
            }
        }
        if (!ok) {
            fail("bad reference &" + ref + ";");
            return;
        }
        pos_ = end + 1;
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
    }

    void attributeValue()
    {
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            fail("attribute value not quoted");
            return;
        }
        ++pos_;
        // The error test ends the loop: neither a raw '<' nor a bad reference moves the cursor, so
        // without it the loop would spin.
        while (pos_ < text_.size() && text_[pos_] != '"' && error_.empty()) {
            if (text_[pos_] == '<') {
                fail("raw < in attribute value");
            } else if (text_[pos_] == '&') {
                reference();
            } else {
                ++pos_;
            }
        }
        if (pos_ >= text_.size()) {
            fail("unterminated attribute value");
            return;
        }
        ++pos_;
    }

    // At '<' of a start tag; consumes the element with its content.
    void element()
    {
        // Names of the start tags not yet ended, innermost last. This stack replaces recursion, so
        // deep nesting costs no call depth.
        std::vector<std::string> open;
        // The body runs before the stack is tested, since the stack is empty until the first start
        // tag is read; a root like "<a/>" leaves it empty and ends the loop.
        do {
            // Must come before the plain '<' test, which would take "</" as a start tag and fail
            // on the name.
            if (text_.compare(pos_, 2, "</") == 0) {
                pos_ += 2;
                const std::string closing = name();
                if (!error_.empty()) {
                    return;
                }
                if (open.empty() || closing != open.back()) {
                    fail("end tag " + closing + " does not match");
                    return;
                }
                open.pop_back();
                if (pos_ >= text_.size() || text_[pos_] != '>') {
                    fail("end tag not closed");
                    return;
                }
                ++pos_;
            } else if (text_[pos_] == '<') {
                ++pos_;
                const std::string tag = name();
                std::set<std::string> attributes;
                while (error_.empty()) {
                    skipBlanks();
                    if (pos_ >= text_.size()) {
                        fail("unterminated start tag");
                    } else if (text_.compare(pos_, 2, "/>") == 0) {
                        pos_ += 2;
                        break;
                    } else if (text_[pos_] == '>') {
                        ++pos_;
                        open.push_back(tag);
                        break;
                    } else {
                        const std::string attribute = name();
                        if (!error_.empty()) {
                            break;
                        }
                        if (!attributes.insert(attribute).second) {
                            fail("repeated attribute " + attribute);
                            break;
                        }
                        if (pos_ >= text_.size() || text_[pos_] != '=') {
                            fail("attribute without value");
                            break;
                        }
                        ++pos_;
                        attributeValue();
                    }
                }
            } else if (text_[pos_] == '&') {
                reference();
            } else if (text_[pos_] == '>') {
                fail("raw > in text (the writer escapes it)");
            } else {
                ++pos_;
            }
        } while (!open.empty() && pos_ < text_.size() && error_.empty());
        if (error_.empty() && !open.empty()) {
            fail("element " + open.back() + " not closed");
        }
    }

    // Held by reference, so the text must outlive the checker; XmlProblem uses the checker only
    // within one expression.
    const std::string& text_;
    std::size_t pos_;
    std::string error_;
};

} // namespace

std::string XmlProblem(const std::string& text, bool fragment)
{
    return Checker(text).Run(fragment);
}

} // namespace Testing
} // namespace KavloHoops
