#pragma once

#include <string>

#include "platform/render/rgba_image.h"

namespace engine {

// Writes the image as an 8-bit RGBA PNG file, replacing the file. Returns "" on success,
// else why it failed (no line is logged: the caller knows what the file was for).
std::string WritePng(const std::string& path, const RgbaImage& image);
// Writes a captured frame as a screenshot, logging the outcome ("screenshot written: PATH
// (WxH)" or why not). False when nothing was drawn or the file could not be written.
bool WriteScreenshot(const std::string& path, const RgbaImage& image);
// Reads a PNG file of any colour type as 8-bit RGBA. Returns "" on success, else why not.
std::string ReadPng(const std::string& path, RgbaImage& image);

}  // namespace engine
