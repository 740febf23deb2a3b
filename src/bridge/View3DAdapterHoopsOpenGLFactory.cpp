#include "bridge/View3DAdapterHoopsOpenGLFactory.h"

namespace KavloHoops {

namespace {
const char* const kFactoryName = "View3DAdapterHoopsOpenGL";
} // namespace

View3DAdapterHoopsOpenGLFactory::View3DAdapterHoopsOpenGLFactory()
{
    // Inherited members cannot appear in this constructor's initialiser list, so the body
    // overwrites the base's DX9 default.
    driver = View3DAdapterHoops::OpenGL;
    name = kFactoryName;
}

} // namespace KavloHoops
