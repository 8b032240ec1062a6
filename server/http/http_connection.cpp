#include "server/http/http_connection.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "protocol/backend_wire.h"
#include "server/http/connection_registry.h"
#include "server/http/shared_body.h"
#include "server/http/worker_pool.h"

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// What one read from an idle connection takes at most; a request's header is read on into
// the same buffer, up to the header limit.
constexpr size_t kFirstRead = 4096;
// How long a connection refused or done with stays half-open for its answer to arrive, and
// how much of what the peer still sends meanwhile is read and dropped: a peer that sends on
// past that is reset, so nothing is read far past a limit however fast it comes.
constexpr std::chrono::milliseconds kLinger{500};
constexpr size_t kLingerBytes = 1024 * 1024;
// How soon a read past its deadline is cancelled again when the first cancel found none.
constexpr std::chrono::milliseconds kCancelAgain{20};

}  // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, std::string address, std::uint64_t id,
                               ConnectionContext& context)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      address_(std::move(address)),
      id_(id),
      context_(context),
      buffer_(ReadBufferBytes(context.limits)) {}

HttpConnection::~HttpConnection() {
    context_.registry.Leave(id_, address_);
}

void HttpConnection::Start() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->AwaitRequest(); });
}

void HttpConnection::Shutdown() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
        self->stopping_ = true;
        if (self->phase_ != Phase::Answering && self->phase_ != Phase::Writing) self->CloseNow();
    });
}

void HttpConnection::Close() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->CloseNow(); });
}

void HttpConnection::CloseNow() {
    if (phase_ == Phase::Closed) return;
    phase_ = Phase::Closed;
    Disarm();
    beast::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

void HttpConnection::Linger() {
    // Closing at once with unread bytes of the peer's resets the connection, and the peer
    // may lose the answer: its side is closed first, the rest a moment later, or as soon as
    // the peer closes too, so that its place under the caps is free again at once.
    beast::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    Arm(Clock::now() + kLinger);
    drained_ = 0;
    Drain();
}

void HttpConnection::Drain() {
    buffer_.consume(buffer_.size());
    socket_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                if (self->phase_ == Phase::Closed) return;
                                self->drained_ += bytes;
                                if (error || self->drained_ > kLingerBytes) return self->CloseNow();
                                self->Drain();
                            });
}

void HttpConnection::Arm(Clock::time_point deadline) {
    const std::uint64_t generation = ++timerGeneration_;
    timer_.expires_at(deadline);
    timer_.async_wait([self = shared_from_this(), generation](beast::error_code error) {
        if (!error && generation == self->timerGeneration_) self->TimedOut();
    });
}

void HttpConnection::Disarm() {
    ++timerGeneration_;
    timer_.cancel();
}

void HttpConnection::TimedOut() {
    switch (phase_) {
        case Phase::Header:
        case Phase::Body: {
            // The read's handler answers 408 once it sees the read cancelled. Bytes that came
            // just before the deadline leave no read to cancel: Beast's read goes on with a
            // new one, so the cancel is repeated until the handler has run.
            timedOut_ = true;
            beast::error_code ignored;
            socket_.cancel(ignored);
            Arm(Clock::now() + kCancelAgain);
            return;
        }
        case Phase::Idle: {
            // The waiting read decides: cancelled, it closes the connection before any byte
            // is taken; done already, its request is served.
            beast::error_code ignored;
            socket_.cancel(ignored);
            return;
        }
        case Phase::Answering:
            return;
        default:
            CloseNow();
    }
}

void HttpConnection::AwaitRequest() {
    if (stopping_ || phase_ == Phase::Closed) return CloseNow();
    phase_ = Phase::Idle;
    if (buffer_.size() > 0) return BeginRequest();
    Arm(Clock::now() + context_.limits.idleTimeout);
    socket_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                if (self->phase_ == Phase::Closed) return;
                                self->Disarm();
                                if (error) return self->CloseNow();
                                self->buffer_.commit(bytes);
                                self->BeginRequest();
                            });
}

void HttpConnection::BeginRequest() {
    phase_ = Phase::Header;
    started_ = Clock::now();
    timedOut_ = false;
    bodyBytes_ = 0;
    method_.clear();
    path_.clear();
    parser_.emplace();
    HoldToLimits(*parser_, context_.limits);
    Arm(started_ + context_.limits.headerTimeout);
    http::async_read_header(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnHeader(error); });
}

void HttpConnection::OnHeader(beast::error_code error) {
    if (phase_ == Phase::Closed) return;
    Disarm();
    if (error) return Fail(error);
    const auto& header = parser_->get();
    method_ = std::string(header.method_string());
    path_ = RequestPath(header.target());
    if (const std::optional<ReadRefusal> refusal = HeaderRefusal(*parser_, context_.limits))
        return Refuse(*refusal);
    if (parser_->is_done()) return Dispatch();
    bodyStarted_ = Clock::now();
    if (beast::iequals(header[http::field::expect], "100-continue")) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        phase_ = Phase::Body;
        Arm(bodyStarted_ + context_.limits.writeTimeout);
        return asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                                 [self = shared_from_this()](beast::error_code failed, size_t) {
                                     if (self->phase_ == Phase::Closed) return;
                                     self->Disarm();
                                     if (failed) return self->CloseNow();
                                     self->ReadBody();
                                 });
    }
    ReadBody();
}

void HttpConnection::ReadBody() {
    phase_ = Phase::Body;
    const auto allowed = std::chrono::duration<double>(
        static_cast<double>(bodyBytes_) /
        static_cast<double>(std::max<size_t>(1, context_.limits.bodyMinBytesPerSecond)));
    Arm(bodyStarted_ + context_.limits.headerTimeout +
        std::chrono::duration_cast<Clock::duration>(allowed));
    http::async_read_some(socket_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, size_t bytes) {
                              self->OnBody(error, bytes);
                          });
}

void HttpConnection::OnBody(beast::error_code error, size_t bytes) {
    if (phase_ == Phase::Closed) return;
    Disarm();
    if (error) return Fail(error);
    bodyBytes_ += bytes;
    if (parser_->is_done()) return Dispatch();
    ReadBody();
}

void HttpConnection::Fail(beast::error_code error) {
    if (timedOut_) return Refuse(TimeoutRefusal(phase_ == Phase::Header));
    if (const std::optional<ReadRefusal> refusal = FailedReadRefusal(error))
        return Refuse(*refusal);
    CloseNow();
}

void HttpConnection::Refuse(const ReadRefusal& refusal) {
    context_.log.Count(refusal.refusal);
    keepAlive_ = false;
    Write(ErrorAnswer(refusal.status, refusal.code, refusal.message), false);
}

void HttpConnection::Dispatch() {
    phase_ = Phase::Answering;
    auto& message = parser_->get();
    keepAlive_ = message.keep_alive();
    head_ = message.method() == http::verb::head;
    HttpRequest request = TakeRequest(*parser_, address_);
    parser_.reset();
    if (std::optional<HttpAnswer> early = AnswerBeforeWork(request))
        return Write(std::move(*early), true);
    if (std::optional<HttpAnswer> kept = context_.answerFromMemory(request))
        return Write(std::move(*kept), true);
    auto job = [self = shared_from_this(), request = std::move(request)] {
        HttpAnswer answer = self->context_.answer(request);
        asio::post(self->socket_.get_executor(), [self, answer = std::move(answer)]() mutable {
            self->Write(std::move(answer), true);
        });
    };
    if (!context_.workers.TrySubmit(std::move(job))) {
        context_.log.Count(Refusal::Busy);
        HttpAnswer busy = ErrorAnswer(503, wire::code::kServiceUnavailable,
                                      "the server is busy; try again shortly");
        busy.headers.emplace_back(wire::header::kRetryAfter, "1");
        Write(std::move(busy), false);
    }
}

void HttpConnection::Write(HttpAnswer answer, bool logged) {
    if (phase_ == Phase::Closed) return;
    phase_ = Phase::Writing;
    auto response = std::make_shared<http::response<SharedBody>>();
    response->version(11);
    response->result(static_cast<unsigned>(answer.status));
    response->set(wire::header::kContentType, answer.contentType);
    for (const auto& [name, value] : answer.headers) response->set(name, value);
    response->keep_alive(keepAlive_ && !stopping_);
    if (!answer.sharedBody)
        answer.sharedBody = std::make_shared<const std::string>(std::move(answer.body));
    // A 304's length would have to be the unsent body's, so it gives none.
    if (answer.status != 304) response->content_length(answer.sharedBody->size());
    if (!head_) response->body() = std::move(answer.sharedBody);
    response_ = response;
    Arm(Clock::now() + context_.limits.writeTimeout);
    http::async_write(socket_, *response,
                      [self = shared_from_this(), logged, status = answer.status,
                       fault = std::move(answer.fault)](beast::error_code error, size_t) {
                          if (self->phase_ == Phase::Closed) return;
                          self->Disarm();
                          self->response_.reset();
                          if (logged)
                              self->context_.log.Request(self->address_, self->method_, self->path_,
                                                         status, Clock::now() - self->started_,
                                                         fault);
                          if (error || self->stopping_) return self->CloseNow();
                          if (!self->keepAlive_) return self->Linger();
                          self->head_ = false;
                          self->AwaitRequest();
                      });
}

}  // namespace backend
