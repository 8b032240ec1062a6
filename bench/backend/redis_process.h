#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace benchsupport {

// A redis-server of the bench's own on a free loopback port, stopped (by its id) when this
// object goes. It keeps an append-only file in `dir` synced at every write (appendfsync
// always), the durability the backend gives an acknowledged write, and no snapshots.
class RedisProcess {
  public:
    explicit RedisProcess(const std::string& dir);
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // False when redis-server could not be started or did not answer.
    bool Ready() const { return ready_; }
    int Port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool ready_ = false;
};

// One RESP connection, spoken by hand: a command as an array of bulk strings, the reply read
// whole. Replies are flattened: an array gives its elements, anything else one entry.
class RespClient {
  public:
    explicit RespClient(int port);
    ~RespClient();
    RespClient(const RespClient&) = delete;
    RespClient& operator=(const RespClient&) = delete;

    bool Connected() const { return socket_ >= 0; }
    // Sends the command and reads its reply into `reply`; false on an error reply or a
    // broken connection.
    bool Command(const std::vector<std::string>& arguments, std::vector<std::string>& reply);

  private:
    bool ReadLine(std::string& line);
    bool ReadBytes(size_t count, std::string& bytes);
    bool ReadReply(std::vector<std::string>& reply);
    bool Fill();

    int socket_ = -1;
    std::string buffer_;
    size_t read_ = 0;
    std::string request_;
};

// A loopback port that was free a moment ago.
int FreePort();

}  // namespace benchsupport
