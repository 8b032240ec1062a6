/*
 * Sends images through real PNG files and checks that they come back unchanged, and that bad paths
 * or bad data are reported through the returned text, not by a crash. The fixture gives each test
 * a temporary folder, made before the test body and deleted with its contents after it.
 */
#include "platform/desktop/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

class PngFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("orbit-png-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string File(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

TEST_F(PngFileTest, WrittenImageReadsBackPixelForPixel) {
    RgbaImage image(5, 3);
    // The cast wraps at 256: byte 37 holds 259 - 256 = 3. As 7 is odd, no value repeats within 256
    // bytes, so swapped rows or channels show.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 7);
    ASSERT_EQ(WritePng(File("a.png"), image), "");
    RgbaImage read;
    ASSERT_EQ(ReadPng(File("a.png"), read), "");
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.pixels, image.pixels);
}

TEST_F(PngFileTest, FailuresAreReportedNotCrashed) {
    RgbaImage read;
    EXPECT_NE(WritePng(File("empty.png"), RgbaImage()), "");
    EXPECT_NE(WritePng(File("missing-folder/a.png"), RgbaImage(2, 2)), "");
    EXPECT_NE(ReadPng(File("absent.png"), read), "");
    {
        // The PNG signature comes first, so a check of the signature alone would accept this file.
        // The inner scope closes the stream before the file is read.
        std::ofstream junk(File("junk.png"), std::ios::binary);
        junk << "\x89PNG\r\n\x1a\n this is not the rest of a png";
    }
    EXPECT_NE(ReadPng(File("junk.png"), read), "");
    EXPECT_TRUE(read.Empty()) << "a failed read leaves the image as it was";
}

}  // namespace
}  // namespace engine
