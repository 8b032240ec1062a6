/*
 * Sends queued JSON POSTs from a pool of threads and gathers the answers until the caller picks
 * them up. Post() appends to a queue and wakes a worker, the worker sends the request over its own
 * client, and TakeReplies() empties the list of results. One mutex guards the queue, the results
 * and the stop flag. Teardown raises the flag, breaks off running calls until no worker is left in
 * Run(), then joins the threads.
 */
#include "platform/backend/http_transport.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

namespace {

struct Request {
    uint64_t id = 0;
    std::string path;
    std::string body;
    std::string ticket;
};

// Why a request got no answer, for a person.
std::string FailureText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "cannot connect";
        case httplib::Error::ConnectionTimeout:
            return "connecting timed out";
        case httplib::Error::Read:
            return "no answer in time, or the connection was lost";
        case httplib::Error::Write:
            return "the request could not be sent";
        case httplib::Error::Canceled:
            return "the request was cancelled";
        default:
            return "the connection failed (" + httplib::to_string(error) + ")";
    }
}

}  // namespace

struct HttpTransport::State {
    struct Worker {
        std::unique_ptr<httplib::Client> client;
        std::thread thread;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Request> requests;
    std::vector<HttpReply> replies;
    bool stopping = false;
    // Workers that have not left Run() yet. It is set before the first thread starts, so an early
    // exit cannot take it below zero; the destructor waits on it because a join has no timeout.
    size_t running = 0;
    std::vector<Worker> workers;

    void Run(httplib::Client& client) {
        Serve(client);
        std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    }

    void Serve(httplib::Client& client) {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !requests.empty(); });
                // Tested before the queue is touched, so requests still waiting at teardown are
                // dropped, not sent.
                if (stopping) return;
                request = std::move(requests.front());
                requests.pop_front();
            }
            // The lock is released by now: a slow server holds up this worker only, not Post() or
            // the others.
            httplib::Headers headers;
            if (!request.ticket.empty())
                headers.emplace("Authorization", "Bearer " + request.ticket);
            httplib::Result result =
                client.Post(request.path, headers, request.body, "application/json");
            HttpReply reply;
            reply.id = request.id;
            // An HTTP error such as 404 is still an answer and arrives with its status and no
            // failure text. Without an answer the status keeps its initial 0.
            if (result) {
                reply.status = result->status;
                reply.body = std::move(result->body);
            } else {
                reply.failure = FailureText(result.error());
            }
            std::lock_guard lock(mutex);
            if (stopping) return;
            replies.push_back(std::move(reply));
        }
    }
};

HttpTransport::HttpTransport(BackendAddress address, HttpTransportSettings settings)
    : state_(std::make_unique<State>()) {
    // Zero or a negative count still gives one worker; with none, queued requests would never be
    // sent.
    const int count = settings.workers < 1 ? 1 : settings.workers;
    state_->workers.resize(static_cast<size_t>(count));
    for (State::Worker& worker : state_->workers) {
        worker.client = std::make_unique<httplib::Client>(address.host, address.port);
        httplib::Client& client = *worker.client;
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_connection_timeout(settings.connectTimeout);
        client.set_read_timeout(settings.readTimeout);
        client.set_write_timeout(settings.readTimeout);
    }
    // Started once every client is set up: a worker touches only its own.
    state_->running = state_->workers.size();
    for (State::Worker& worker : state_->workers)
        worker.thread =
            std::thread([state = state_.get(), &client = *worker.client] { state->Run(client); });
}

HttpTransport::~HttpTransport() {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->wake.notify_all();
    // Shuts the sockets of the requests in flight, so their workers' waits end now; again
    // while any worker runs on, for a socket that was still connecting the time before.
    while (state_->running > 0) {
        // Workers need the mutex to count themselves out in Run(), so it is free while their
        // clients are stopped.
        lock.unlock();
        for (State::Worker& worker : state_->workers) worker.client->stop();
        lock.lock();
        state_->finished.wait_for(lock, std::chrono::milliseconds(20),
                                  [&] { return state_->running == 0; });
    }
    lock.unlock();
    for (State::Worker& worker : state_->workers) worker.thread.join();
}

void HttpTransport::Post(uint64_t id, std::string path, std::string body, std::string ticket) {
    {
        std::lock_guard lock(state_->mutex);
        state_->requests.push_back({id, std::move(path), std::move(body), std::move(ticket)});
    }
    state_->wake.notify_one();
}

std::vector<HttpReply> HttpTransport::TakeReplies() {
    std::lock_guard lock(state_->mutex);
    // The swap under the lock leaves an empty list, so each reply is handed out once. Replies of
    // different workers can overtake each other; the id tells which request one belongs to.
    return std::exchange(state_->replies, {});
}

}  // namespace engine
