#include "platform/web/text_field_place.h"

namespace engine::web {

CssRect TextFieldPlace(const ScreenRect& field, Vector2 canvasPixels, Vector2 canvasCss) {
    if (canvasPixels.x <= 0 || canvasPixels.y <= 0) return {};
    const double sx = double(canvasCss.x) / canvasPixels.x;
    const double sy = double(canvasCss.y) / canvasPixels.y;
    // The game counts rows from the bottom, the page from the top.
    const double top = double(canvasPixels.y) - (double(field.y) + field.height);
    return {field.x * sx, top * sy, field.width * sx, field.height * sy};
}

}  // namespace engine::web
