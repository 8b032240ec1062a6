// The client's socket transport apart from the rest of the client, so that a build without
// sockets and threads (the web) links the client without it.
#include "platform/backend/http_backend_client.h"
#include "platform/backend/http_transport.h"

namespace engine {

HttpBackendClient::HttpBackendClient(Engine& engine, BackendAddress address,
                                     HttpTransportSettings settings)
    : HttpBackendClient(engine, std::make_unique<HttpTransport>(std::move(address), settings)) {}

}  // namespace engine
