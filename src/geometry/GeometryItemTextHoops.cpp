/*
 * Turns a font name, font attributes and a wide string into segment text settings and one inserted
 * text. The font file is chosen first, then built into the option string that the segment receives
 * before the text goes in. Later updates and hit tests do nothing here.
 */
#include "geometry/GeometryItemTextHoops.h"

#include "geometry/TextFont.h"
#include "hoops/hc.h"

#include <string>

namespace KavloHoops {

namespace {

const char* const kTextAlignment = "<v";
const char* const kTextEncoding = "wcs";

} // namespace

GeometryItemTextHoops::GeometryItemTextHoops(unsigned long long id, const KavloCore::WideString& text,
                                             const KavloCore::WideString& fontName, float* position,
                                             const KavloCore::FontAttr& attr, const float& rotation)
    : KavloCore::AGeometryItemText(id, text, fontName, position, attr, rotation)
{
    // The text takes part in the choice: when the font name is unusable, a single symbol character
    // can still select a symbol font.
    const std::string fontOptions = TextFont::MakeFontOptions(TextFont::ChooseFontFile(fontName, text), attr);
    HC_Set_Text_Spacing(static_cast<double>(attr.spacing));
    HC_Set_Text_Alignment(kTextAlignment);
    HC_Set_Text_Font(fontOptions.c_str());
    setInsertedKey(HC_Insert_Text_With_Encoding(0.0, 0.0, 0.0, kTextEncoding, text.c_str()));
}

GeometryItemTextHoops::~GeometryItemTextHoops() = default;

void GeometryItemTextHoops::Update(const double*) {}

void GeometryItemTextHoops::GetCenter(float*) {}

bool GeometryItemTextHoops::Test(const KavloCore::Ray&, double&)
{
    // Answers no hit and leaves the distance as the caller passed it.
    return false;
}

} // namespace KavloHoops
