/*
 * Checks that messages logged through SDL arrive in the engine's log with an "SDL: " prefix.
 */
#include "platform/sdl/sdl_log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace engine {
namespace {

TEST(SdlLogTest, SdlsOwnMessagesAreLinesOfTheGamesLog) {
    sdl::RouteSdlLog();
    LogCapture log;
    // Critical has to come out as Error, with the format arguments already filled in.
    SDL_LogCritical(SDL_LOG_CATEGORY_VIDEO, "no %s here", "driver");
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "slow");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "hello");
    EXPECT_EQ(log.Count(LogLevel::Error, "SDL: no driver here"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "SDL: slow"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "SDL: hello"), 1);
}

}  // namespace
}  // namespace engine
