/*
 * Checks the text helpers: printf-style formatting into narrow and UTF-16 strings, and conversion
 * between UTF-8 and UTF-16. Formatting must give the same text under any numeric locale and throw
 * on formats it cannot handle. Conversion never fails: malformed input turns into U+FFFD instead.
 */
#include "kavlocore/Utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <stdexcept>
#include <string>

namespace KavloCore {
namespace {

// Turns a variable argument list into the va_list that VSprintfL takes. Every va_start needs its
// va_end, so the list is also ended when VSprintfL throws, and the exception is passed on for the
// tests to see.
std::string callVSprintfL(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    try {
        std::string text = Utils::VSprintfL(format, arguments);
        va_end(arguments);
        return text;
    } catch (...) {
        va_end(arguments);
        throw;
    }
}

TEST(Utils, SprintfFormatsLikePrintf)
{
    EXPECT_EQ(Utils::SprintfL("%f", 2.5), "2.500000");
    EXPECT_EQ(Utils::SprintfL("faces = (transmission = (r=%f g=%f b=%f))", 0.5, 0.5, 0.5),
              "faces = (transmission = (r=0.500000 g=0.500000 b=0.500000))");
    EXPECT_EQ(Utils::SprintfL("%d|%5.3f|%s|%%|%llu", -3, 1.0, "x", 18446744073709551615ull),
              "-3|1.000|x|%|18446744073709551615");
    EXPECT_EQ(Utils::SprintfL("%s", ""), "");
    EXPECT_EQ(callVSprintfL("%lld", -7LL), "-7");
}

TEST(Utils, LongTextComesBackWhole)
{
    // Long enough to overflow a fixed-size buffer of common length; the result must not be cut.
    const std::string text(5000, 'q');
    EXPECT_EQ(Utils::SprintfL("%s", text.c_str()), text);
    EXPECT_EQ(Utils::SprintfL("<%s>", text.c_str()).size(), 5002u);
    EXPECT_EQ(Utils::SWprintfL(u"%s", text.c_str()).size(), 5000u);
}

TEST(Utils, DecimalPointIgnoresTheLocale)
{
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* installed = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            installed = name;
            break;
        }
    }
    // Failed setlocale calls leave the locale as it was, so nothing has to be restored before
    // skipping.
    if (installed == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const std::string viaSprintf = Utils::SprintfL("%f", 2.5);
    const WideString viaSwprintf = Utils::SWprintfL(u"%5.3f", 2.5);
    // Restored before the checks, so that the rest of the program does not go on with a decimal
    // comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(viaSprintf, "2.500000") << installed;
    EXPECT_EQ(viaSwprintf, u"2.500") << installed;
}

TEST(Utils, BadFormatsThrow)
{
    EXPECT_THROW(callVSprintfL(nullptr), std::invalid_argument);
    EXPECT_THROW(Utils::SWprintfL(nullptr), std::invalid_argument);
    // A lone percent sign, an unknown conversion letter, and a width and precision with no letter
    // after them.
    const char* const badFormats[] = {"%", "abc %", "%y", "%5.3"};
    for (const char* format : badFormats) {
        SCOPED_TRACE(format);
        EXPECT_THROW(callVSprintfL(format, 1), std::invalid_argument);
    }
    int written = 0;
    EXPECT_THROW(callVSprintfL("ab%n", &written), std::invalid_argument);
    // An accepted %n would have stored 2, the number of characters written so far.
    EXPECT_EQ(written, 0);
}

TEST(Utils, WideFormatting)
{
    EXPECT_EQ(Utils::SWprintfL(u"%lld", -5LL), u"-5");
    // The width 5 is a minimum: 1.000 just fills it, while -0.250 takes six characters and is not
    // cut.
    EXPECT_EQ(Utils::SWprintfL(u" = [ %5.3f, %5.3f ]", 1.0, -0.25), u" = [ 1.000, -0.250 ]");
    EXPECT_EQ(Utils::SWprintfL(u"\u00e9%s", "\xC3\xA9"), u"\u00e9\u00e9") << "format and %s are UTF-8";
    EXPECT_EQ(Utils::SWprintfL(u"%%"), u"%");
}

TEST(Utils, WideFormattingRefusesWideConversions)
{
    const char16_t wide[] = u"x";
    // In printf %ls expects wchar_t text, which is a different type from char16_t and varies in
    // size between platforms, so it is refused.
    EXPECT_THROW(Utils::SWprintfL(u"%ls", wide), std::invalid_argument);
    EXPECT_THROW(Utils::SWprintfL(u"%lc", 120), std::invalid_argument);
    EXPECT_THROW(Utils::SWprintfL(u"%S", wide), std::invalid_argument);
    int written = 0;
    EXPECT_THROW(Utils::SWprintfL(u"%n", &written), std::invalid_argument);
    // The l modifier stays valid for integers; only its use with text and characters is refused.
    EXPECT_NO_THROW(Utils::SWprintfL(u"%ld %lu", 1L, 2UL));
}

TEST(Utils, Utf8Conversions)
{
    const struct {
        const char* name;
        WideString wide;
        std::string utf8;
    } cases[] = {
        {"ascii", u"abc", "abc"},
        {"empty", u"", ""},
        {"two bytes", u"\u00e9", "\xC3\xA9"},
        {"three bytes", u"\u2323", "\xE2\x8C\xA3"},
        {"four bytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"nul inside", WideString(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::ToUtf8(c.wide), c.utf8);
        EXPECT_EQ(Utils::FromUtf8(c.utf8), c.wide);
    }
}

TEST(Utils, MalformedInputBecomesReplacementCharacters)
{
    EXPECT_EQ(Utils::ToUtf8(WideString(1, char16_t(0xDBFF))), "\xEF\xBF\xBD");
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter a is one.
    EXPECT_EQ(Utils::ToUtf8(WideString{char16_t(0xDC00), u'a'}), "\xEF\xBF\xBD" "a");
    // A whole malformed sequence gives one replacement character, not one per byte: the four bytes
    // beyond U+10FFFF become a single U+FFFD. Valid text after a stray byte is kept.
    const struct {
        const char* name;
        std::string utf8;
        WideString wide;
    } cases[] = {
        {"stray continuation", "\x80" "a", u"\uFFFD" "a"},
        {"truncated sequence", "\xE2\x8C", u"\uFFFD"},
        {"overlong", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::FromUtf8(c.utf8), c.wide);
    }
}

} // namespace
} // namespace KavloCore
