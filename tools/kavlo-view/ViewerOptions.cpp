/*
 * Turns the argument list into a ViewerOptions in one pass from left to right, with the checks
 * that involve several options left until the end. Small parsers split and convert the value of
 * each option and write into the shared result. Bad input ends in Malformed, which throws, so a
 * caller never receives a half-filled result. When an option with a single value is repeated, the
 * last one wins, whereas picks and hides accumulate in order.
 */
#include "ViewerOptions.h"

#include "ViewerError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace KavloView {
namespace {

constexpr const char* kUsage =
    "usage: kavlo-view [MODEL] [--out FILE] [--size WxH] [--view front|top|side|iso]\n"
    "                  [--pick X,Y]... [--select] [--hide X,Y]...\n"
    "                  [--filter faces=on,edges=off,vertices=off,clouds=on,pmi=on] [--tessellation]\n"
    "                  [--report FILE]\n"
    "Loads MODEL with the Open Asset Import Library (any format it reads), or builds the built-in sample\n"
    "assembly without one, builds it through the back-end and writes the picture as a PNG.\n";

struct ViewName {
    const char* name;
    ViewDirection view;
};
constexpr ViewName kViews[] = {
    {"front", ViewDirection::Front}, {"top", ViewDirection::Top}, {"side", ViewDirection::Side}, {"iso", ViewDirection::Iso}};

[[noreturn]] void Malformed(const std::string& message)
{
    // The true flag marks a usage error, which main turns into exit status 2.
    throw ViewerError(message, true);
}

// A whole decimal integer, nothing before or after it.
bool ParseInt(const std::string& text, long long low, long long high, int& out)
{
    // Twelve characters hold at most a 12-digit number, which fits long long, so the conversion
    // below cannot overflow.
    if (text.empty() || text.size() > 12) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A sign counts only in first place with something after it: "-5" passes, "-" and "5-" do
        // not. Checking each character also refuses the leading blanks and trailing text that
        // strtoll would accept.
        const bool sign = i == 0 && (text[i] == '-' || text[i] == '+') && text.size() > 1;
        if (!sign && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < low || value > high) {
        return false;
    }
    // The cast loses nothing as long as callers pass bounds within int. On failure out keeps its
    // former value.
    out = static_cast<int>(value);
    return true;
}

bool SplitPair(const std::string& text, char separator, std::string& first, std::string& second)
{
    const std::size_t at = text.find(separator);
    // Exactly one separator is allowed, so "1,2,3" fails. Either half may still be empty, as in
    // ",5", and it is up to the caller to refuse that.
    if (at == std::string::npos || text.find(separator, at + 1) != std::string::npos) {
        return false;
    }
    first = text.substr(0, at);
    second = text.substr(at + 1);
    return true;
}

PixelPosition ParsePixel(const std::string& option, const std::string& text)
{
    std::string x;
    std::string y;
    PixelPosition p;
    // Only the range of int is enforced here, negatives included. The picture's size is not
    // settled yet, since --size may follow --pick on the command line.
    const int limit = std::numeric_limits<int>::max();
    if (!SplitPair(text, ',', x, y) || !ParseInt(x, -limit, limit, p.x) || !ParseInt(y, -limit, limit, p.y)) {
        Malformed(option + " expects X,Y in whole pixels, got '" + text + "'");
    }
    return p;
}

void ParseSize(const std::string& text, ViewerOptions& options)
{
    std::string w;
    std::string h;
    if (!SplitPair(text, 'x', w, h) || !ParseInt(w, ViewerOptions::kMinPixels, ViewerOptions::kMaxPixels, options.width) ||
        !ParseInt(h, ViewerOptions::kMinPixels, ViewerOptions::kMaxPixels, options.height)) {
        Malformed("--size expects WxH with each side from " + std::to_string(ViewerOptions::kMinPixels) + " to " +
                  std::to_string(ViewerOptions::kMaxPixels) + " pixels, got '" + text + "'");
    }
}

void ParseView(const std::string& text, ViewerOptions& options)
{
    for (const ViewName& entry : kViews) {
        if (text == entry.name) {
            options.view = entry.view;
            return;
        }
    }
    Malformed("--view expects front, top, side or iso, got '" + text + "'");
}

void ParseFilter(const std::string& text, FilterSwitches& filter)
{
    struct Switch {
        const char* name;
        // A pointer to member lets one loop set whichever switch the clause names.
        std::optional<bool> FilterSwitches::*field;
    };
    const Switch switches[] = {{"faces", &FilterSwitches::faces},
                               {"edges", &FilterSwitches::edges},
                               {"vertices", &FilterSwitches::vertices},
                               {"clouds", &FilterSwitches::clouds},
                               {"pmi", &FilterSwitches::pmi}};
    std::size_t start = 0;
    // For "faces=on,edges=off" (18 characters) the clauses start at 0 and 9, then start becomes 19
    // and the loop ends. Using <= gives an empty text or a trailing comma one more, empty clause,
    // which is refused as malformed.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string clause = text.substr(start, end - start);
        std::string name;
        std::string value;
        if (!SplitPair(clause, '=', name, value) || (value != "on" && value != "off")) {
            Malformed("--filter expects NAME=on or NAME=off separated by commas, got '" + clause + "'");
        }
        bool known = false;
        for (const Switch& s : switches) {
            if (name == s.name) {
                // Stores the result of the comparison, so "off" becomes a set false, distinct from
                // a switch that was never named. A repeated name overwrites the earlier value.
                filter.*(s.field) = value == "on";
                known = true;
            }
        }
        if (!known) {
            Malformed("--filter knows faces, edges, vertices, clouds and pmi, not '" + name + "'");
        }
        start = end + 1;
    }
}

} // namespace

const char* UsageText()
{
    return kUsage;
}

ViewerOptions ParseOptions(const std::vector<std::string>& arguments)
{
    ViewerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next argument and advances i, so the loop does not read it again as an option.
        // The value is taken as it stands, even with a leading dash: "--out --select" names a file
        // "--select".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                Malformed(a + " needs a value");
            }
            return arguments[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a malformed argument later on still throws.
            options.help = true;
        } else if (a == "--pick") {
            options.picks.push_back(ParsePixel(a, value()));
        } else if (a == "--hide") {
            options.hides.push_back(ParsePixel(a, value()));
        } else if (a == "--select") {
            options.select = true;
        } else if (a == "--tessellation") {
            options.tessellation = true;
        } else if (a == "--filter") {
            ParseFilter(value(), options.filter);
        } else if (a == "--report") {
            options.report = value();
        } else if (a == "--size") {
            ParseSize(value(), options);
        } else if (a == "--view") {
            ParseView(value(), options);
        } else if (a == "--out") {
            // A lone "-" is too short to count as an option and is taken as the model name.
            options.out = value();
        } else if (a.size() > 1 && a[0] == '-') {
            Malformed("unknown option '" + a + "'");
        } else if (!options.model.empty()) {
            Malformed("more than one model file: '" + options.model + "' and '" + a + "'");
        } else {
            options.model = a;
        }
    }
    // The default name is already in place, so this catches only an explicitly empty --out value.
    if (options.out.empty()) {
        Malformed("--out needs a file name");
    }
    // Checked after the loop so that --select may come before or after its --pick.
    if (options.select && options.picks.empty()) {
        Malformed("--select needs at least one --pick");
    }
    return options;
}

} // namespace KavloView
