#include "app/web/web_game.h"
#include "platform/core/log.h"
#include "platform/web/console_log_sink.h"
#include "platform/web/web_page.h"

int main() {
    // The page's life is the program's: main returns, the frames go on.
    static engine::web::ConsoleLogSink console;
    engine::Log::AddSink(&console);
    app::StartWebGame(engine::web::PageQuery());
    return 0;
}
