/*
 * Moves RGBA images to and from PNG files through libpng's simplified API. WritePng and ReadPng
 * return their failure as text and log nothing; WriteScreenshot builds on WritePng, adds the
 * logging and swaps the finished file into place by renaming it.
 */
#include "platform/desktop/png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"

namespace engine {

namespace {
// Far beyond any screenshot or sprite; keeps a damaged header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
}  // namespace

std::string WritePng(const std::string& path, const RgbaImage& image) {
    if (image.Empty()) return "the image is empty";
    // libpng trusts the stated size and would read past a short buffer. The factors are widened
    // first because 32768 x 32768 x 4 does not fit a 32-bit int.
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        return "the image's pixel buffer does not match its size";
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The first 0 says the samples are 8-bit already, the second that rows are packed with no
    // padding.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        std::string why = png.message[0] ? png.message : "cannot write the file";
        png_image_free(&png);
        return why;
    }
    return {};
}

std::string ReadPng(const std::string& path, RgbaImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return png.message[0] ? png.message : "cannot read the file";
    // Reading the header set the file's own format; overwriting it makes libpng convert to four
    // bytes per pixel, which the buffer below is sized for.
    png.format = PNG_FORMAT_RGBA;
    if (png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return "the image is larger than " + std::to_string(kMaxSide) + " pixels on a side";
    }
    RgbaImage read(int(png.width), int(png.height));
    if (read.Empty()) {
        png_image_free(&png);
        return "the image has no pixels";
    }
    if (!png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr)) {
        std::string why = png.message[0] ? png.message : "the file is damaged";
        png_image_free(&png);
        return why;
    }
    // Assigned only after a complete read, so on failure the caller's image keeps its old
    // contents.
    image = std::move(read);
    return {};
}

bool WriteScreenshot(const std::string& path, const RgbaImage& image) {
    // A log line shows at most 200 bytes of a path.
    const std::string shown = path.size() > 200 ? path.substr(0, 200) + "..." : path;
    if (image.Empty()) {
        Log::Error("screenshot " + shown + " not written: nothing was drawn");
        return false;
    }
    // Written beside the target first: a failed write (libpng removes what it could not finish)
    // leaves whatever the target was.
    const std::string written = path + ".tmp-" + std::to_string(getpid());
    // The process id keeps two running games from sharing a temporary file: process 42 writes
    // "shot.png" as "shot.png.tmp-42". Being in the same folder, it can be renamed without
    // crossing file systems.
    std::string why = WritePng(written, image);
    if (why.empty() && std::rename(written.c_str(), path.c_str()) != 0) {
        // Taken before the cleanup below, which may change errno.
        why = std::strerror(errno);
        std::remove(written.c_str());
    }
    if (!why.empty()) {
        Log::Error("screenshot " + shown + " not written: " + why);
        return false;
    }
    Log::Info("screenshot written: " + path + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ")");
    return true;
}

}  // namespace engine
