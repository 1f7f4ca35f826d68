/*
 * Writes PNG files and reads them back through libpng, all in memory. The public functions at the
 * end own the vectors and the error string and lend them to writeRows or readRows, which hold the
 * setjmp points. libpng moves bytes through the small callbacks at the top; an error leaves its
 * message in the caller's string and jumps back to the setjmp, where libpng's structs are freed
 * and false is returned. A failed write then becomes an exception, a failed read a plain false.
 */
#include "tests/png/oracle/png_oracle.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// offset counts the bytes already handed to libpng and stays at or below file->size(), so the
// subtraction in readFromMemory can't wrap.
struct ReadSource {
    const Bytes* file;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    // png_error doesn't return: it goes through keepErrorMessage to the setjmp, so the copy below
    // is not reached when too few bytes are left.
    if (count > source->file->size() - source->offset)
        png_error(png, "read past the end of the file");
    std::memcpy(out, source->file->data() + source->offset, count);
    source->offset += count;
}

void appendToMemory(png_structp png, png_bytep data, size_t count)
{
    auto* file = static_cast<Bytes*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + count);
}

// A null flush function would make libpng fall back on its stdio one, which takes the io pointer
// for a FILE*.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp; keep the message for the exception thrown afterwards.
void keepErrorMessage(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// A warning while reading means libpng repaired something (say, an out-of-range colour key); such
// a read is no reference, so it counts as failed.
void keepWarning(png_structp png, png_const_charp message)
{
    // Unlike keepErrorMessage this returns, so libpng reads on; the text left here is what makes
    // readRows return false at the end.
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
}

size_t rowBytesOf(const PngContent& content)
{
    // Indexed by colour type; 1 and 5 don't exist. Five 2-bit grey pixels take 10 bits, and (10 +
    // 7) / 8 = 2 bytes.
    static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    return (size_t(content.width) * channels[content.colourType] * content.bitDepth + 7) / 8;
}

// Only plain data lives in the frames longjmp crosses.
bool writeRows(const PngContent& content, Bytes& file, std::string& error, png_bytep* rowPointers)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keepErrorMessage, ignoreWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, appendToMemory, flushNothing);
    png_set_IHDR(png, info, content.width, content.height, content.bitDepth, content.colourType,
                 content.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The filter flags are consecutive bits, so type 4 gives 0x08 << 4 = 0x80, the Paeth flag.
    if (content.filterType >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE << content.filterType);
    if (!content.palette.empty()) {
        png_color entries[256];
        // At most 768 palette bytes may come in, three for each of the 256 entries; the division
        // drops an incomplete last entry.
        const int count = int(content.palette.size() / 3);
        for (int i = 0; i < count; ++i)
            entries[i] = {content.palette[3 * i], content.palette[3 * i + 1], content.palette[3 * i + 2]};
        png_set_PLTE(png, info, entries, count);
    }
    if (!content.paletteAlpha.empty())
        png_set_tRNS(png, info, content.paletteAlpha.data(), int(content.paletteAlpha.size()), nullptr);
    if (content.hasColourKey) {
        png_color_16 key{};
        key.gray = key.red = content.keyRed;
        key.green = content.keyGreen;
        key.blue = content.keyBlue;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Writes the chunks that precede IDAT, so the palette, tRNS and filter must be set by now.
    png_write_info(png, info);
    png_write_image(png, rowPointers);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Reads the whole image; `expand` asks for 8-bit RGBA, otherwise the stored samples. Objects that
// own memory (the image, the row pointers) live in the caller's frame, out of longjmp's way.
bool readRows(const Bytes& file, bool expand, LibpngImage& image, std::vector<png_bytep>& rowPointers,
              std::string& error)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, keepErrorMessage, keepWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    ReadSource source{&file, 0};
    png_set_read_fn(png, &source, readFromMemory);
    // Like our decoder, ignore CRCs; anything libpng would merely warn about fails the read.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_benign_errors(png, 0);
    png_read_info(png, info);
    if (expand) {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        // Reaches only pixels that still lack alpha after the expansion, so alpha from tRNS or
        // from the file is kept.
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    // Taken after png_read_update_info, so it counts the converted pixels: 5 pixels give 20 bytes
    // when expanded to RGBA.
    const size_t rowBytes = png_get_rowbytes(png, info);
    image.pixels.assign(rowBytes * image.height, 0);
    rowPointers.resize(image.height);
    for (uint32_t y = 0; y < image.height; ++y)
        rowPointers[y] = image.pixels.data() + y * rowBytes;
    png_read_image(png, rowPointers.data());
    // Reads on through IEND, so an error or warning from a chunk after the image data also fails
    // the read.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return error.empty();
}

bool readWithLibpng(const Bytes& file, bool expand, LibpngImage& image)
{
    std::vector<png_bytep> rowPointers;
    std::string error;
    return readRows(file, expand, image, rowPointers, error);
}

}  // namespace

Bytes writePngWithLibpng(const PngContent& content)
{
    const size_t rowBytes = rowBytesOf(content);
    if (content.rows.size() != rowBytes * content.height)
        throw std::invalid_argument("PngContent: rows have the wrong size");
    std::vector<png_bytep> rowPointers(content.height);
    Bytes rows = content.rows;  // libpng takes non-const row pointers
    for (uint32_t y = 0; y < content.height; ++y)
        rowPointers[y] = rows.data() + y * rowBytes;
    Bytes file;
    std::string error;
    if (!writeRows(content, file, error, rowPointers.data()))
        throw std::runtime_error("libpng write failed: " + error);
    return file;
}

bool readPngRgbaWithLibpng(const Bytes& file, LibpngImage& image)
{
    return readWithLibpng(file, true, image);
}

bool readPngRowsWithLibpng(const Bytes& file, LibpngImage& image)
{
    return readWithLibpng(file, false, image);
}
