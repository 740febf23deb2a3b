// PNG output through libpng. Its errors arrive by longjmp, so the function that calls it keeps only
// plain data on its stack.
#include "OutputFile.h"

#include "ViewerError.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace KavloView {
namespace {

// 0 on success.
int WriteRows(std::FILE* stream, png_bytep* rows, int width, int height)
{
    // With no error handlers given, libpng uses its own, which report an error by jumping to the
    // setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return 1;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return 1;
    }
    // An error in any of the calls that follow returns here with a nonzero value, so this must
    // stand before them. Both pointers are set before it and not changed until cleanup, so they
    // are still valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 1;
    }
    png_init_io(png, stream);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

} // namespace

// Drops the alpha byte without blending and leaves Commit to the caller. The input must hold 4 *
// width * height bytes.
void WritePng(OutputFile& file, const unsigned char* rgba, int width, int height)
{
    std::vector<unsigned char> rgb(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height); i < n; ++i) {
        rgb[3 * i] = rgba[4 * i];
        rgb[3 * i + 1] = rgba[4 * i + 1];
        rgb[3 * i + 2] = rgba[4 * i + 2];
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows point into rgb, which must outlive the write. At width 100, row 2 starts at byte
        // 600.
        rows[static_cast<std::size_t>(y)] = &rgb[3 * static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    }
    if (WriteRows(file.Stream(), rows.data(), width, height) != 0) {
        throw ViewerError("cannot write '" + file.Path() + "': the PNG encoder failed");
    }
}

} // namespace KavloView
