/*
 * Builds XML by appending to one string, while a stack remembers for each open element its name,
 * the attribute names it has used and whether its start tag has been ended. A start tag stays
 * without its ">" until a child or text arrives, so attributes must be added before either.
 * Strings given as values or text are cleaned, converted to UTF-8 and escaped before they are
 * appended. A bad name or a call out of order throws before the text or the stack changes.
 */
#include "kavlocore/XmlReport.h"

#include "kavlocore/Utils.h"

#include <stdexcept>

namespace KavloCore {

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char* const kRootOpen = "<Report>";
const char* const kRootClose = "</Report>";
const char* const kTrue = "true";
const char* const kFalse = "false";

const char* const kBadName = "XmlReport: not a valid element or attribute name: ";
const char* const kNoElementOpen = "XmlReport: no element is open";
const char* const kAttributeAfterContent = "XmlReport: attribute after the element's content";
const char* const kRepeatedAttribute = "XmlReport: repeated attribute: ";

const char16_t kReplacement = 0xFFFD;

// Narrower than XML itself: only ASCII, and no colon, so a prefixed name such as a:b is refused.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

void checkName(const std::string& name)
{
    // The first character has the stricter rule, so the loop starts at 1: "a1" passes, while "1a"
    // and an empty name throw.
    bool valid = !name.empty() && isNameStart(name[0]);
    for (std::size_t i = 1; valid && i < name.size(); ++i) {
        valid = isNameChar(name[i]);
    }
    if (!valid) {
        throw std::invalid_argument(kBadName + name);
    }
}

// XML cannot carry control characters other than tab, LF and CR, nor U+FFFE and U+FFFF.
// Lone surrogates are replaced by the UTF-8 conversion.
std::string toXmlUtf8(const WideString& text)
{
    WideString clean = text;
    for (char16_t& unit : clean) {
        const bool control = unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r';
        if (control || unit == 0xFFFE || unit == 0xFFFF) {
            unit = kReplacement;
        }
    }
    return Utils::ToUtf8(clean);
}

// Tab, LF and CR become character references because a parser would turn the literal characters
// into spaces inside an attribute. Going byte by byte is enough for UTF-8, since the bytes of a
// multi-byte character are 0x80 or above and match no case here.
std::string escapeAttribute(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Quotes, tabs and line feeds can stand as they are in element content, but a parser would read a
// literal CR as LF.
std::string escapeText(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace

XmlReport::XmlReport() = default;

XmlReport::~XmlReport() = default;

void XmlReport::OpenElement(const std::string& name)
{
    checkName(name);
    // The parent's start tag has to end before the child's begins. Opening a, then b, then closing
    // both gives <a><b/></a>.
    if (!open_.empty()) {
        beginContent();
    }
    text_ += "<" + name;
    open_.push_back(OpenElementState{name, false, {}});
}

void XmlReport::AddAttribute(const std::string& name, const WideString& value)
{
    addAttributeText(name, escapeAttribute(toXmlUtf8(value)));
}

void XmlReport::AddAttribute(const std::string& name, unsigned long long value)
{
    addAttributeText(name, std::to_string(value));
}

void XmlReport::AddAttribute(const std::string& name, bool value)
{
    addAttributeText(name, value ? kTrue : kFalse);
}

void XmlReport::addAttributeText(const std::string& name, const std::string& escapedValue)
{
    checkName(name);
    if (open_.empty()) {
        throw std::logic_error(kNoElementOpen);
    }
    OpenElementState& element = open_.back();
    if (element.hasContent) {
        throw std::logic_error(kAttributeAfterContent);
    }
    // The set insertion both tests and records the name; XML forbids the same attribute twice in
    // one element.
    if (!element.attributeNames.insert(name).second) {
        throw std::logic_error(kRepeatedAttribute + name);
    }
    text_ += " " + name + "=\"" + escapedValue + "\"";
}

void XmlReport::AddText(const WideString& text)
{
    if (open_.empty()) {
        throw std::logic_error(kNoElementOpen);
    }
    // Even empty text counts as content: the element then ends as <a></a>, not <a/>, and takes no
    // more attributes.
    beginContent();
    text_ += escapeText(toXmlUtf8(text));
}

void XmlReport::CloseElement()
{
    if (open_.empty()) {
        throw std::logic_error(kNoElementOpen);
    }
    const OpenElementState& element = open_.back();
    text_ += element.hasContent ? "</" + element.name + ">" : std::string("/>");
    open_.pop_back();
}

// Ends the start tag once, at the first content. Callers must have checked that an element is
// open, because back() on an empty stack is undefined.
void XmlReport::beginContent()
{
    OpenElementState& element = open_.back();
    if (!element.hasContent) {
        text_ += ">";
        element.hasContent = true;
    }
}

const std::string& XmlReport::GetText() const
{
    return text_;
}

std::string XmlReport::GetDocument() const
{
    // Elements still open are closed in the copy, so that the document is always well-formed.
    std::string document = kDeclaration;
    document += kRootOpen;
    document += text_;
    // Goes from the innermost element outwards. With b just opened inside a, the copy gains "/>"
    // for b and then "</a>", while the report itself can still be continued.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        document += it->hasContent ? "</" + it->name + ">" : std::string("/>");
    }
    document += kRootClose;
    return document;
}

int XmlReport::Depth() const
{
    return static_cast<int>(open_.size());
}

void XmlReport::Reset()
{
    text_.clear();
    open_.clear();
}

} // namespace KavloCore
