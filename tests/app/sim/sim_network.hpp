#pragma once
// The simulated network, browser and worker threads: requests go to a test's server function
// (none: no network), opened addresses are recorded, and background work waits until a test
// lets it run.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/network.hpp"

namespace relaydesk::sim {

class SimNetwork : public Network {
public:
    HttpsResponse https_get(const HttpsRequest& request) override {
        https_requests.push_back(request);
        if (!https_server) return HttpsResponse{false, 0, {}, "no network"};
        return https_server(request);
    }
    bool open_url(const std::string& url) override {
        if (open_url_fails) return false;
        opened_urls.push_back(url);
        return true;
    }
    void run_in_background(const std::string& name, std::function<void()> work) override {
        background_work.emplace_back(name, std::move(work));
    }
    // The workers started so far run to their end (as if on their threads).
    void finish_background_work() {
        auto work = std::move(background_work);
        background_work.clear();
        for (auto& [name, fn] : work) fn();
    }

    // --- state ---
    std::function<HttpsResponse(const HttpsRequest&)> https_server;  // unset: no network
    std::vector<HttpsRequest> https_requests;
    std::vector<std::string> opened_urls;
    bool open_url_fails = false;
    std::vector<std::pair<std::string, std::function<void()>>> background_work;
};

}  // namespace relaydesk::sim
