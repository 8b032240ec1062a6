#pragma once

#include <streambuf>

namespace app {

// A file descriptor (standard input) read as a stream, which ends, as at the end of the
// input, once StopSignals has been asked to stop, even while it waits for the next byte.
class InterruptibleInput : public std::streambuf {
  public:
    explicit InterruptibleInput(int fd) : fd_(fd) {}

  protected:
    int_type underflow() override;

  private:
    int fd_;
    char buffer_[4096];
};

}  // namespace app
