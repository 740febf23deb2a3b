#pragma once

#include "KavloHoopsExport.h"
#include "kavlocore/FontAttr.h"
#include "kavlocore/WideString.h"

#include <string>

namespace KavloHoops {

// How a text item names its font to the graphics library: which font file, and the option string.
class KAVLOHOOPS_API TextFont {
public:
    static const char* const DefaultFontFile;

    // The font name itself (narrowed to 8 bits) when it is usable: a non-empty stem and no
    // extension or one of the known font-file extensions, and nothing that the option syntax would
    // read. Otherwise the default font file, or a symbol font when the text is one symbol character.
    static std::string ChooseFontFile(const KavloCore::WideString& fontName, const KavloCore::WideString& text);

    // "name = <file>, size = <size> wsu, transforms=on <width clause>"; the width clause is empty for
    // an unscaled width.
    static std::string MakeFontOptions(const std::string& fontFile, const KavloCore::FontAttr& attr);
};

} // namespace KavloHoops
