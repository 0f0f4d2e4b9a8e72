// WebServer: the HTTP library's server with the web host's own handling of each accepted connection.
// A connection the workers take (WebWorkers) is served here: it waits for each request's first bytes
// at most the keep-alive timeout (checking twenty times a second whether the host stops), reads and
// answers at most the keep-alive count of requests through the library, the last one with
// "Connection: close", then is closed. A connection beyond the workers' limit
// (WebWorkers::refusing(), on the accept thread) is answered "503 Service Unavailable" at once,
// without reading its request, and closed. The library's own settings give the timeouts and the count.
// Runs on the worker threads (serving) and the library's accept thread (refusing).
#pragma once

#include <httplib.h>

namespace srv {

class WebServer : public httplib::Server {
public:
    static constexpr const char* TAG = "WebServer";

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serve(socket_t sock);
    // Waits until the connection has bytes to read (true), closed or reset (true: the read says so),
    // the keep-alive timeout passed or the host stops (false).
    bool awaitRequest(socket_t sock) const;
};

} // namespace srv
