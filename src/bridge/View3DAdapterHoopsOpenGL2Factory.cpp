/*
 * Selects OpenGL2 and its name in the two inherited fields that makeView3DAdapterImpl hands to new
 * adapters.
 */
#include "bridge/View3DAdapterHoopsOpenGL2Factory.h"

namespace KavloHoops {

namespace {
const char* const kFactoryName = "View3DAdapterHoopsOpenGL2";
} // namespace

View3DAdapterHoopsOpenGL2Factory::View3DAdapterHoopsOpenGL2Factory()
{
    driver = View3DAdapterHoops::OpenGL2;
    name = kFactoryName;
}

} // namespace KavloHoops
