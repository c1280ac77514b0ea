#pragma once
// What the update check needs from outside the program: one HTTPS GET, the user's browser for
// the page it points to, and a worker thread to wait on the network with.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace relaydesk {

// One HTTPS GET. Only https addresses are fetched; the server certificate is verified.
struct HttpsRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeout_ms = 5000;             // connecting, sending and each read
    std::size_t max_body_bytes = 65536;  // a longer body is a failure
    int max_redirects = 5;             // followed only to https addresses
};

struct HttpsResponse {
    bool ok = false;      // a complete answer arrived (any status)
    int status = 0;       // HTTP status code
    std::string body;
    std::string error;    // why there is no answer
};

class Network {
public:
    virtual ~Network() = default;

    // Blocks until the answer, a failure or a time-out; may be called on any thread and uses no
    // state of this object.
    virtual HttpsResponse https_get(const HttpsRequest& request) = 0;
    // Opens the address in the user's default web browser; false when that failed.
    virtual bool open_url(const std::string& url) = 0;
    // Runs `work` on a new background thread of that name, which does not keep the process alive.
    virtual void run_in_background(const std::string& thread_name, std::function<void()> work) = 0;
};

}  // namespace relaydesk
