#pragma once

#include <string_view>

#include "platform/core/log.h"

namespace engine::web {

// The log's lines in the browser's console, as the desktop prints them ("[info] TEXT"):
// info lines as console.log, warnings as console.warn, errors as console.error, each at once
// (the console keeps nothing back, and a page that stops takes nothing with it).
class ConsoleLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override;
};

}  // namespace engine::web
