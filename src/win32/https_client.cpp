/*
 * Fetches one https address with WinHTTP, loading the library's functions from the system
 * directory the first time it is used. https_get opens a session with the caller's User-Agent,
 * time-outs and TLS 1.2 or newer, then loops: get_once performs a single GET with its own
 * connection and request handles, and a redirect answer hands back its Location, which
 * https_redirect_target must accept as another https address before the next hop. One deadline,
 * set at the start, bounds every hop and every read. Each failure comes back as a response with ok
 * false and a text naming the step, never as an exception.
 */
#include "win32/network.hpp"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <chrono>

#include "core/update/https_url.hpp"
#include "win32/handles.hpp"
#include "win32/system_dll.hpp"
#include "win32/system_error_text.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

// A server that drips its answer byte by byte within each read time-out, or sends redirect after
// redirect, still ends here: the limit is for the request with all its hops.
constexpr auto WHOLE_REQUEST_LIMIT = std::chrono::seconds(30);

// WinHTTP's functions, resolved once from the system directory's winhttp.dll.
struct WinHttp {
    decltype(&WinHttpOpen) open = nullptr;
    decltype(&WinHttpConnect) connect = nullptr;
    decltype(&WinHttpOpenRequest) open_request = nullptr;
    decltype(&WinHttpSetOption) set_option = nullptr;
    decltype(&WinHttpSetTimeouts) set_timeouts = nullptr;
    decltype(&WinHttpAddRequestHeaders) add_headers = nullptr;
    decltype(&WinHttpSendRequest) send = nullptr;
    decltype(&WinHttpReceiveResponse) receive = nullptr;
    decltype(&WinHttpQueryHeaders) query_headers = nullptr;
    decltype(&WinHttpQueryDataAvailable) data_available = nullptr;
    decltype(&WinHttpReadData) read = nullptr;
    decltype(&WinHttpCloseHandle) close = nullptr;

    // https_get checks this before any handle is made, so none of the pointers is ever called
    // while null.
    bool complete() const {
        return open && connect && open_request && set_option && set_timeouts && add_headers && send && receive &&
               query_headers && data_available && read && close;
    }
};

const WinHttp& winhttp() {
    // A function-local static is initialized once per process, even when several threads call at
    // the same time; any export that cannot be found stays null.
    static const WinHttp api = [] {
        WinHttp a;
        a.open = system_function<decltype(&WinHttpOpen)>(L"winhttp", "WinHttpOpen");
        a.connect = system_function<decltype(&WinHttpConnect)>(L"winhttp", "WinHttpConnect");
        a.open_request = system_function<decltype(&WinHttpOpenRequest)>(L"winhttp", "WinHttpOpenRequest");
        a.set_option = system_function<decltype(&WinHttpSetOption)>(L"winhttp", "WinHttpSetOption");
        a.set_timeouts = system_function<decltype(&WinHttpSetTimeouts)>(L"winhttp", "WinHttpSetTimeouts");
        a.add_headers = system_function<decltype(&WinHttpAddRequestHeaders)>(L"winhttp", "WinHttpAddRequestHeaders");
        a.send = system_function<decltype(&WinHttpSendRequest)>(L"winhttp", "WinHttpSendRequest");
        a.receive = system_function<decltype(&WinHttpReceiveResponse)>(L"winhttp", "WinHttpReceiveResponse");
        a.query_headers = system_function<decltype(&WinHttpQueryHeaders)>(L"winhttp", "WinHttpQueryHeaders");
        a.data_available =
            system_function<decltype(&WinHttpQueryDataAvailable)>(L"winhttp", "WinHttpQueryDataAvailable");
        a.read = system_function<decltype(&WinHttpReadData)>(L"winhttp", "WinHttpReadData");
        a.close = system_function<decltype(&WinHttpCloseHandle)>(L"winhttp", "WinHttpCloseHandle");
        return a;
    }();
    return api;
}

// WinHTTP is loaded when first needed, so its handles close through the loaded function.
struct InternetTraits {
    static HINTERNET invalid() noexcept { return nullptr; }
    // Safe to route through the loaded function because an InternetHandle is only ever created
    // after complete() has succeeded.
    static void close(HINTERNET h) noexcept { winhttp().close(h); }
};
using InternetHandle = UniqueHandle<HINTERNET, InternetTraits>;

// ok false, status 0, an empty body and the reason.
HttpsResponse failed(std::string why) { return HttpsResponse{false, 0, {}, std::move(why)}; }
HttpsResponse failed_with_last_error(const char* step) {
    return failed(std::string(step) + ": " + system_error_text(GetLastError()));
}

// Only these statuses are followed; any other 3xx is returned as a final answer with its body
// read.
bool is_redirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Rejecting CR and LF keeps a name or value from starting an extra header line.
bool header_is_safe(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

std::optional<std::wstring> query_text_header(HINTERNET request, DWORD which) {
    const WinHttp& api = winhttp();
    DWORD bytes = 0;
    // This first call only asks for the size: it succeeds with no buffer only by failing with
    // ERROR_INSUFFICIENT_BUFFER and setting `bytes`.
    api.query_headers(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                      WINHTTP_NO_HEADER_INDEX);
    // A missing header, an empty one or one longer than 16 KiB gives no value.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0 || bytes > 16 * 1024) return std::nullopt;
    // `bytes` counts bytes, so it is turned into characters with one more for the terminator.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!api.query_headers(request, which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    // On success `bytes` holds the length without the terminator, which is cut off here.
    text.resize(bytes / sizeof(wchar_t));
    return text;
}

// One hop: the answer, with `location` set when it is a redirect.
HttpsResponse get_once(HINTERNET session, const std::string& url, const HttpsRequest& request,
                       std::chrono::steady_clock::time_point deadline, std::string& location) {
    const WinHttp& api = winhttp();
    const auto parts = update::parse_https_url(url);
    if (!parts) return failed("not an https address");
    std::wstring host = to_wide(parts->host);
    // A bracketed literal host such as "[::1]" is passed to connect without its brackets.
    if (host.size() > 2 && host.front() == L'[') host = host.substr(1, host.size() - 2);

    const InternetHandle connection(api.connect(session, host.c_str(), parts->port, 0));
    if (!connection) return failed_with_last_error("connect");
    const std::wstring path = to_wide(parts->path_and_query);
    const InternetHandle req(api.open_request(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
    if (!req) return failed_with_last_error("open request");

    // The session's time-outs are not inherited everywhere (Wine): the request gets them too. No
    // wait of this hop may run past what is left of the whole request's time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return failed("the answer took too long");
    // The hop waits at most the smaller of the caller's time-out and the time left: with 5000 ms
    // asked and 1200 ms left, every wait is 1200 ms.
    const int timeout = static_cast<int>(std::min<long long>(request.timeout_ms, left.count()));
    if (!api.set_timeouts(req.get(), timeout, timeout, timeout, timeout)) return failed_with_last_error("time-outs");
    DWORD response_timeout = static_cast<DWORD>(timeout);
    api.set_option(req.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_timeout, sizeof response_timeout);

    // Redirects are followed by hand so that no hop can leave https.
    DWORD feature = WINHTTP_DISABLE_REDIRECTS;
    if (!api.set_option(req.get(), WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature))
        return failed_with_last_error("disable redirects");
    std::wstring headers;
    // Every header is checked before any is added, so one unsafe pair refuses the whole request.
    for (const auto& [name, value] : request.headers) {
        if (!header_is_safe(name) || !header_is_safe(value)) return failed("unsafe request header");
        headers += to_wide(name + ": " + value + "\r\n");
    }
    // A length of -1 tells WinHTTP the string is terminated; ADD with REPLACE adds each header or
    // replaces one already present.
    if (!headers.empty() &&
        !api.add_headers(req.get(), headers.c_str(), static_cast<DWORD>(-1L),
                         WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        return failed_with_last_error("request headers");

    if (!api.send(req.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return failed_with_last_error("send");
    if (!api.receive(req.get(), nullptr)) return failed_with_last_error("receive");

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!api.query_headers(req.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return failed_with_last_error("status");
    HttpsResponse response{true, static_cast<int>(status), {}, {}};
    // The deadline is checked again, since sending and receiving can use up the time left.
    if (std::chrono::steady_clock::now() > deadline) return failed("the answer took too long");
    if (is_redirect(response.status)) {
        const auto where = query_text_header(req.get(), WINHTTP_QUERY_LOCATION);
        // A redirect without a usable Location gives an empty text, which is left to
        // https_redirect_target to judge.
        location = where ? to_utf8(*where) : std::string();
        return response;
    }

    DWORD declared = 0;
    size = sizeof declared;
    // A declared length over the limit is refused before any read; without the header, only the
    // per-read check below applies.
    if (api.query_headers(req.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &declared, &size, WINHTTP_NO_HEADER_INDEX) &&
        declared > request.max_body_bytes)
        return failed("answer too large");
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) return failed("the answer took too long");
        DWORD available = 0;
        if (!api.data_available(req.get(), &available)) return failed_with_last_error("read");
        if (available == 0) break;
        // The limit covers the whole body: with a 1000-byte limit, 900 bytes read and 200 more
        // available, the answer is refused.
        if (response.body.size() + available > request.max_body_bytes) return failed("answer too large");
        const std::size_t at = response.body.size();
        response.body.resize(at + available);
        DWORD got = 0;
        if (!api.read(req.get(), response.body.data() + at, available, &got)) return failed_with_last_error("read");
        // The body keeps only the bytes actually read, which may be fewer than were reported
        // available.
        response.body.resize(at + got);
        if (got == 0) break;
    }
    return response;
}

}  // namespace

HttpsResponse Win32Network::https_get(const HttpsRequest& request) noexcept {
    try {
        const WinHttp& api = winhttp();
        if (!api.complete()) return failed("WinHTTP is not available");
        // One deadline for all hops, so redirects cannot extend the 30 seconds.
        const auto deadline = std::chrono::steady_clock::now() + WHOLE_REQUEST_LIMIT;
        std::wstring agent = L"Relaydesk";
        // The last safe User-Agent header wins; unsafe ones are skipped and the default stays when
        // there is none.
        for (const auto& [name, value] : request.headers)
            if (name == "User-Agent" && header_is_safe(value)) agent = to_wide(value);
        const InternetHandle session(
            api.open(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session) return failed_with_last_error("open");
        // A time-out of 0 or less falls back to 5000 ms for the session.
        const int timeout = request.timeout_ms > 0 ? request.timeout_ms : 5000;
        if (!api.set_timeouts(session.get(), timeout, timeout, timeout, timeout))
            return failed_with_last_error("time-outs");
        // TLS 1.2 or newer where the system offers it; older systems keep their defaults.
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | 0x00002000 /* TLS 1.3 */;
        // When the system refuses the TLS 1.3 flag, TLS 1.2 alone is tried; if that fails too, the
        // system's defaults stay.
        if (!api.set_option(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
            protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
            api.set_option(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
        }

        std::string url = request.url;
        // Hop 0 is the requested address. With max_redirects 2, two redirects are followed and a
        // third is refused; with 0, the first redirect already fails.
        for (int hop = 0;; ++hop) {
            std::string location;
            HttpsResponse response = get_once(session.get(), url, request, deadline, location);
            if (!response.ok || !is_redirect(response.status)) return response;
            if (hop >= request.max_redirects) return failed("too many redirects");
            const auto next = update::https_redirect_target(url, location);
            if (!next) return failed("redirect to an address that is not https refused");
            url = *next;
        }
    } catch (...) {
        return failed("unexpected failure");
    }
}

}  // namespace relaydesk::win32
