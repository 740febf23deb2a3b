/*
 * Drives the XML writer through open, attribute, text and close calls and compares the complete
 * text it returns. The call order matters: an element takes attributes only until its first text
 * or child, and each open needs one close. Tables of cases cover escaping and misuse, with a new
 * XmlReport for each row so that no open element carries over. The last test makes the same calls
 * through the abstract base.
 */
#include "kavlocore/XmlReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace KavloCore {
namespace {

TEST(XmlReport, WritesNestedElementsCompactly)
{
    XmlReport report;
    report.OpenElement("Segment");
    report.AddAttribute("Name", WideString(u"a<b"));
    report.OpenElement("Geometry");
    report.AddAttribute("ID", 7ull);
    // Geometry has neither text nor a child and so ends in "/>", while Segment, which holds a
    // child, gets a full end tag.
    report.CloseElement();
    report.CloseElement();
    EXPECT_EQ(report.GetText(), "<Segment Name=\"a&lt;b\"><Geometry ID=\"7\"/></Segment>");
    EXPECT_EQ(report.Depth(), 0);
}

TEST(XmlReport, AttributesInCallOrderWithNumbersAndBooleans)
{
    XmlReport report;
    report.OpenElement("A");
    report.AddAttribute("z", true);
    report.AddAttribute("y", false);
    // This is 2^64 - 1, the largest unsigned 64-bit value; a conversion through a signed type
    // would print -1 instead.
    report.AddAttribute("x", 18446744073709551615ull);
    report.AddAttribute("w", WideString());
    report.CloseElement();
    EXPECT_EQ(report.GetText(), "<A z=\"true\" y=\"false\" x=\"18446744073709551615\" w=\"\"/>");
}

TEST(XmlReport, EscapesAttributeValues)
{
    // Expected strings are UTF-8 bytes. EF BF BD is U+FFFD, which replaces characters XML 1.0
    // cannot hold as well as unpaired surrogates. Tab, newline and carriage return become
    // character references because a parser would otherwise turn them into spaces in an attribute
    // value. The apostrophe stays as it is, since double quotes delimit the value. The literal is
    // split before "b" because b is a hex digit and would be read as part of the escape.
    const struct {
        const char* name;
        WideString value;
        const char* expected;
    } cases[] = {
        {"markup", u"<&>\"'", "&lt;&amp;&gt;&quot;'"},
        {"whitespace", u"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {"control character", u"a\u0001b", "a\xEF\xBF\xBD" "b"},
        {"non-character", u"\uFFFE", "\xEF\xBF\xBD"},
        {"accented", u"\u00e9", "\xC3\xA9"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", WideString(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBD" "x"},
        {"lone low surrogate", WideString(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlReport report;
        report.OpenElement("E");
        report.AddAttribute("v", c.value);
        report.CloseElement();
        EXPECT_EQ(report.GetText(), std::string("<E v=\"") + c.expected + "\"/>");
    }
}

TEST(XmlReport, EscapesText)
{
    // Text differs from attribute values: quotes need no escape, and tab and newline survive
    // parsing unchanged. A carriage return is still escaped, because a parser would turn a raw one
    // into a newline.
    const struct {
        const char* name;
        WideString text;
        const char* expected;
    } cases[] = {
        {"markup", u"<&>\"", "&lt;&amp;&gt;\""},
        {"whitespace kept, CR escaped", u"a\tb\nc\rd", "a\tb\nc&#13;d"},
        {"control character", u"\u001F", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlReport report;
        report.OpenElement("E");
        report.AddText(c.text);
        report.CloseElement();
        EXPECT_EQ(report.GetText(), std::string("<E>") + c.expected + "</E>");
    }
}

TEST(XmlReport, TextAndChildrenMix)
{
    XmlReport report;
    report.OpenElement("A");
    report.AddAttribute("k", 1ull);
    report.AddText(u"one");
    report.OpenElement("B");
    report.CloseElement();
    report.AddText(u"two");
    // B is closed again, so only A counts. Text may still follow a child, although an attribute
    // may not.
    EXPECT_EQ(report.Depth(), 1);
    report.CloseElement();
    EXPECT_EQ(report.GetText(), "<A k=\"1\">one<B/>two</A>");
}

TEST(XmlReport, DocumentWrapsTheFragment)
{
    XmlReport report;
    report.OpenElement("A");
    report.CloseElement();
    EXPECT_EQ(report.GetDocument(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><A/></Report>");
    // A second top-level element is accepted: the fragment needs no single root, as GetDocument
    // puts Report around it.
    report.OpenElement("B");
    report.AddText(u"t");
    report.OpenElement("C");
    EXPECT_EQ(report.GetDocument(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Report><A/><B>t<C/></B></Report>")
        << "elements still open are closed in the document";
    // GetDocument closed B and C only in the string it returned; in the report itself both are
    // still open.
    EXPECT_EQ(report.Depth(), 2);
    // Called with two elements open, so it must drop the open-element stack as well as the text.
    report.Reset();
    EXPECT_EQ(report.GetText(), "");
    EXPECT_EQ(report.Depth(), 0);
}

TEST(XmlReport, MisuseThrows)
{
    const struct {
        const char* name;
        std::function<void(XmlReport&)> misuse;
        // True when the name itself is malformed, false when a well-formed call comes in the wrong
        // state.
        bool badName;
    } cases[] = {
        {"empty name", [](XmlReport& r) { r.OpenElement(""); }, true},
        {"name starting with a digit", [](XmlReport& r) { r.OpenElement("1a"); }, true},
        {"name with a blank", [](XmlReport& r) { r.OpenElement("a b"); }, true},
        {"name with markup", [](XmlReport& r) { r.OpenElement("a><script"); }, true},
        {"bad attribute name", [](XmlReport& r) { r.OpenElement("A"); r.AddAttribute("x=\"1", true); }, true},
        {"attribute with nothing open", [](XmlReport& r) { r.AddAttribute("a", true); }, false},
        {"text with nothing open", [](XmlReport& r) { r.AddText(u"t"); }, false},
        {"close with nothing open", [](XmlReport& r) { r.CloseElement(); }, false},
        {"close once too often",
         [](XmlReport& r) {
             r.OpenElement("A");
             r.CloseElement();
             r.CloseElement();
         },
         false},
        {"attribute after text",
         [](XmlReport& r) {
             r.OpenElement("A");
             r.AddText(u"t");
             r.AddAttribute("a", true);
         },
         false},
        {"attribute after a child",
         [](XmlReport& r) {
             r.OpenElement("A");
             r.OpenElement("B");
             // Closing B makes A the innermost element again, but A's start tag already ended when
             // B was opened, so no place is left for an attribute.
             r.CloseElement();
             r.AddAttribute("a", true);
         },
         false},
        {"repeated attribute",
         [](XmlReport& r) {
             r.OpenElement("A");
             r.AddAttribute("a", true);
             // The second value has another type and content, so the name alone decides that the
             // attribute is repeated.
             r.AddAttribute("a", 1ull);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlReport report;
        // std::invalid_argument derives from std::logic_error, so a logic_error check would accept
        // it too; the separate branch pins the narrower type for bad names.
        if (c.badName) {
            EXPECT_THROW(c.misuse(report), std::invalid_argument);
        } else {
            EXPECT_THROW(c.misuse(report), std::logic_error);
        }
    }
}

TEST(XmlReport, ValidNamesAreAccepted)
{
    XmlReport report;
    // Covers an underscore as first character, and a dot, hyphen, digit and underscore after it.
    for (const char* name : {"_a", "A.b-c_9", "z"}) {
        report.OpenElement(name);
        report.AddAttribute(name, true);
        report.CloseElement();
    }
    EXPECT_EQ(report.GetText(), "<_a _a=\"true\"/><A.b-c_9 A.b-c_9=\"true\"/><z z=\"true\"/>");
}

TEST(XmlReport, WorksThroughTheAbstractReport)
{
    XmlReport xml;
    AReport& report = xml;
    report.OpenElement("Attribute");
    report.AddAttribute("Type", WideString(u"Transform"));
    report.CloseElement();
    EXPECT_EQ(xml.GetText(), "<Attribute Type=\"Transform\"/>");
}

} // namespace
} // namespace KavloCore
