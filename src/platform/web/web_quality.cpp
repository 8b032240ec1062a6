/*
 * Asks the page for the renderer's name and lets ChooseQuality settle the quality from it.
 */
#include "platform/web/web_quality.h"

#include "platform/web/page_calls.h"

namespace engine::web {

RenderQuality WebQuality(QualityChoice choice, std::string& renderer) {
    renderer = PageText(&orbit_page_renderer);
    return ChooseQuality(choice, renderer);
}

}  // namespace engine::web
