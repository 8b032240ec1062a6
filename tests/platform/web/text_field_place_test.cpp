#include "platform/web/text_field_place.h"

#include <gtest/gtest.h>

namespace engine::web {
namespace {

// The page's text box must land on the field the player sees: a box placed in game pixels
// (three times too far on a phone) or measured from the wrong edge opens the keyboard over
// empty canvas.
TEST(TextFieldPlace, CoversTheFieldInCssPixelsFromTheTop) {
    struct Row {
        const char* what;
        ScreenRect field;
        Vector2 pixels, css;
        CssRect expected;
    } rows[] = {
        {"a phone at pixel ratio 3, the field near the top",
         {90, 2100, 990, 150},
         {1170, 2532},
         {390, 844},
         {30, 94, 330, 50}},
        {"pixel ratio 1: the rows turned over only",
         {10, 20, 100, 30},
         {400, 300},
         {400, 300},
         {10, 250, 100, 30}},
        {"a field at the very bottom", {0, 0, 300, 60}, {600, 600}, {300, 300}, {0, 270, 150, 30}},
        {"no canvas yet", {10, 10, 10, 10}, {0, 0}, {390, 844}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CssRect got = TextFieldPlace(row.field, row.pixels, row.css);
        EXPECT_DOUBLE_EQ(got.left, row.expected.left);
        EXPECT_DOUBLE_EQ(got.top, row.expected.top);
        EXPECT_DOUBLE_EQ(got.width, row.expected.width);
        EXPECT_DOUBLE_EQ(got.height, row.expected.height);
    }
}

}  // namespace
}  // namespace engine::web
