#include "geometry/TextFont.h"

#include "kavlocore/Utils.h"

#include <algorithm>
#include <iterator>

namespace KavloHoops {

const char* const TextFont::DefaultFontFile = "QRISO1.otf";

namespace {

const char* const kFontOptionsFormat = "name = %s, size = %f wsu, transforms=on %s";
const char* const kWidthScaleFormat = ", width scale = %f";

// Characters that would end the name inside the font option string or open another option.
const char* const kOptionSyntaxCharacters = ",=()\"'";

const KavloCore::WideChar kExtensionSeparator = u'.';

const KavloCore::WideString kFontFileExtensions[] = {u"ttf", u"TTF", u"otf", u"OTF", u"ttc",
                                                      u"TTC", u"pfb", u"PFB", u"pfm", u"PFM"};

struct SymbolFont {
    KavloCore::WideChar symbol;
    const char* fontFile;
};

const SymbolFont kSymbolFonts[] = {
    {u'\u2293', "SEGUISYM.ttf"}, // square cap
    {u'\u25FA', "SEGUISYM.ttf"}, // lower left triangle
    {u'\u2A4B', "SEGUISYM.ttf"}, // intersection beside and joined with intersection
    {u'\u2322', "ARIALUNI.ttf"}, // frown
    {u'\u2323', "ARIALUNI.ttf"}, // smile
};

bool hasUsableFileForm(const KavloCore::WideString& fontName)
{
    const size_t separator = fontName.find(kExtensionSeparator);
    if (separator == 0 || fontName.empty()) {
        return false;
    }
    if (separator == KavloCore::WideString::npos) {
        return true;
    }
    const KavloCore::WideString extension = fontName.substr(separator + 1);
    return std::find(std::begin(kFontFileExtensions), std::end(kFontFileExtensions), extension) !=
           std::end(kFontFileExtensions);
}

// Keeps the low 8 bits of every code unit.
std::string narrow(const KavloCore::WideString& text)
{
    std::string narrowed;
    narrowed.reserve(text.size());
    for (const KavloCore::WideChar unit : text) {
        narrowed.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    }
    return narrowed;
}

bool holdsOptionSyntax(const std::string& name)
{
    return name.find_first_of(kOptionSyntaxCharacters) != std::string::npos;
}

std::string fallbackFontFile(const KavloCore::WideString& text)
{
    if (text.size() == 1) {
        for (const SymbolFont& entry : kSymbolFonts) {
            if (entry.symbol == text[0]) {
                return entry.fontFile;
            }
        }
    }
    return TextFont::DefaultFontFile;
}

} // namespace

std::string TextFont::ChooseFontFile(const KavloCore::WideString& fontName, const KavloCore::WideString& text)
{
    if (hasUsableFileForm(fontName)) {
        // Checked after narrowing: a unit above U+00FF can narrow to a syntax character.
        std::string fontFile = narrow(fontName);
        if (!holdsOptionSyntax(fontFile)) {
            return fontFile;
        }
    }
    return fallbackFontFile(text);
}

std::string TextFont::MakeFontOptions(const std::string& fontFile, const KavloCore::FontAttr& attr)
{
    // A NaN width scale compares unequal and is written out as well.
    const std::string widthClause =
        attr.widthScale == 1.0f ? std::string()
                                : KavloCore::Utils::SprintfL(kWidthScaleFormat, static_cast<double>(attr.widthScale));
    return KavloCore::Utils::SprintfL(kFontOptionsFormat, fontFile.c_str(), static_cast<double>(attr.size),
                                      widthClause.c_str());
}

} // namespace KavloHoops
