/*
 * Drives HTTP GETs through one libcurl multi handle on a worker thread and hands the results to
 * the thread that calls poll. Requests and aborts travel in through queue_ and aborts_, responses
 * come back through answers_, and mutex_ guards these and stop_; callbacks_ needs no lock because
 * the worker does not touch it. Each pass of run applies aborts, starts waiting requests, moves
 * data and collects finished transfers before it sleeps. Whatever gives the worker something to do
 * must call wake afterwards, or it may go unnoticed for up to a second.
 */
#include "engine/services/HttpClient.h"

#include "engine/core/ErrorTrap.h"
#include "engine/core/Wake.h"
#include "engine/services/ServicesLog.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace eng {

namespace {

void globalInit() {
    // Several clients can exist, and each calls this before its first curl use; the flag makes the
    // global set-up run once for the process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A URL for the log: its query may carry a token, so it is cut off.
std::string loggable(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

// The state of one transfer. curl keeps raw pointers to it and to its error buffer, so it stays at
// one address behind a unique_ptr and must leave the multi handle before it is destroyed.
struct HttpClient::Transfer {
    HttpResponse response;
    CURL* easy = nullptr;
    size_t maxBytes = MAX_BODY_BYTES;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }

    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // A body of exactly maxBytes is accepted. Returning 0 for a non-empty chunk makes curl end
        // the transfer with a write error, and tooLarge lets finish report the real cause.
        if (t->response.body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->response.body.append(data, n);
        return n;
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

// A limit of 0 is raised to 1, since run would otherwise never start a request.
HttpClient::HttpClient(size_t maxConcurrent) : maxConcurrent_(std::max<size_t>(1, maxConcurrent)) {}

// The join must come before curl_multi_cleanup, because the worker uses the multi handle until run
// returns. Requests still open end without their callbacks.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (worker_.joinable()) {
        wake();
        worker_.join();
    }
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

void HttpClient::ensureWorker() {
    if (worker_.joinable()) {
        return;
    }
    globalInit();
    // Made before the thread starts, because run reads multi_ at its beginning and wake needs it
    // as soon as get has queued a request.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

void HttpClient::wake() {
    // curl allows this call from another thread, and a wake-up sent while the worker is not
    // polling makes its next poll return at once, so none is lost.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

int HttpClient::get(const std::string& url, double timeoutSeconds, Callback callback, size_t maxBodyBytes) {
    ensureWorker();
    int id = ++lastId_;
    // curl takes 0 as no time-out, so a tiny positive value is raised to 1 ms: 0.0004 s rounds to
    // 0 and becomes 1, while 2.5 s gives 2500.
    long ms = timeoutSeconds > 0 ? std::max(1L, std::lround(timeoutSeconds * 1000.0)) : 0;
    callbacks_[id] = std::move(callback);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, url, ms, std::min(maxBodyBytes, MAX_BODY_BYTES)});
    }
    wake();
    return id;
}

bool HttpClient::abort(int requestId) {
    // Erasing the callback is what keeps it from running, as poll skips an answer whose id it
    // cannot find. The rest only spares the worker needless work.
    if (callbacks_.erase(requestId) == 0) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        auto it =
            std::find_if(queue_.begin(), queue_.end(), [&](const Request& r) { return r.id == requestId; });
        if (it != queue_.end()) {
            queue_.erase(it);
            return true;
        }
        // The transfer is running or already finished; the worker ignores an id that is no longer
        // active.
        aborts_.push_back(requestId);
    }
    wake();
    return true;
}

void HttpClient::abortAll() {
    // The ids are copied first because abort erases from callbacks_, which would invalidate the
    // iteration.
    std::vector<int> ids;
    for (const auto& [id, cb] : callbacks_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        abort(id);
    }
}

size_t HttpClient::poll() {
    std::deque<HttpResponse> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets callbacks run without the lock, so they may call get or
        // abort. Answers that arrive meanwhile wait for the next poll.
        ready.swap(answers_);
    }
    size_t delivered = 0;
    for (const auto& r : ready) {
        // An id without a callback was aborted after its transfer had finished.
        auto it = callbacks_.find(r.requestId);
        if (it == callbacks_.end()) {
            continue;
        }
        // Taken out of the map before it runs, since a callback that calls get or abort can change
        // the map and invalidate the iterator.
        Callback cb = std::move(it->second);
        callbacks_.erase(it);
        // A callback that throws is reported; the other answers are still delivered.
        if (cb) {
            ErrorTrap::run([&] { cb(r); });
        }
        ++delivered;
    }
    return delivered;
}

bool HttpClient::waitForAnswer(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, timeout, [this] { return !answers_.empty(); });
}

void HttpClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<int, std::unique_ptr<Transfer>> active;

    auto start = [&](const Request& r) {
        auto t = std::make_unique<Transfer>();
        t->response.requestId = r.id;
        t->response.url = r.url;
        t->maxBytes = r.maxBytes;
        t->easy = curl_easy_init();
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for its time-outs, which does not suit a multi-threaded
        // program.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.timeoutMs);
        // A URL from a server text must not reach a local file or another protocol.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // Refuses a body whose announced size is too large; onData catches one that grows past the
        // cap unannounced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi, e);
        active[r.id] = std::move(t);
    };

    auto finish = [&](Transfer* t, CURLcode rc) {
        HttpResponse& resp = t->response;
        // Any HTTP status counts as answered, a 404 included; succeeded() looks at the status.
        if (rc == CURLE_OK) {
            resp.outcome = HttpResponse::Outcome::Answered;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &resp.status);
        } else {
            resp.outcome = rc == CURLE_OPERATION_TIMEDOUT ? HttpResponse::Outcome::TimedOut
                                                          : HttpResponse::Outcome::Failed;
            resp.error =
                t->tooLarge ? "body larger than the limit" : (*t->error ? t->error : curl_easy_strerror(rc));
            resp.body.clear();
            servicesLog(TAG, "GET " + loggable(resp.url) + ": " + resp.error);
        }
        // Copied because the erase at the end destroys the Transfer that resp refers into.
        int id = resp.requestId;
        curl_multi_remove_handle(multi, t->easy);
        {
            std::lock_guard lock(mutex_);
            answers_.push_back(std::move(resp));
        }
        answered_.notify_all();
        eng::Wake::notify();
        active.erase(id);
    };

    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) {
                break;
            }
            // Aborts come before starts, so the slots they free can be filled in the same pass.
            for (int id : aborts_) {
                if (auto it = active.find(id); it != active.end()) {
                    curl_multi_remove_handle(multi, it->second->easy);
                    active.erase(it);
                }
            }
            aborts_.clear();
            while (active.size() < maxConcurrent_ && !queue_.empty()) {
                start(queue_.front());
                queue_.pop_front();
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Read before finish, because removing the handle from the multi handle invalidates
            // msg.
            CURLcode rc = msg->data.result;
            finish(t, rc);
        }
        bool moreToStart;
        {
            std::lock_guard lock(mutex_);
            moreToStart = !aborts_.empty() || (!queue_.empty() && active.size() < maxConcurrent_);
        }
        // A freed slot goes to the next waiting request at once, not after the poll's wait.
        if (!moreToStart) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    // Unfinished transfers are detached here, before active goes out of scope and cleans up their
    // easy handles.
    for (auto& [id, t] : active) {
        curl_multi_remove_handle(multi, t->easy);
    }
}

} // namespace eng
