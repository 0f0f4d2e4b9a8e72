/*
 * Downloads files over HTTP into one directory and serves later requests from there. execute()
 * answers from the disk when it can; otherwise it queues a record or joins one, and tryDownload()
 * hands waiting records to download() while slots are free. Answer and timer meet in endRecord(),
 * which frees the slot, starts the next record and only then tells the requests. containerQueue_
 * holds the records new requests can join, underWay_ those with a running transfer, and a record
 * can be in both.
 */
#include "common/Downloader.h"

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"

#include <algorithm>
#include <filesystem>

namespace {

eng::Scheduler& scheduler() {
    return eng::Director::getInstance()->getScheduler();
}

bool fileExists(const std::string& path) {
    // The error_code overload turns a failed lookup, such as a missing folder, into false instead
    // of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// An address for the log: its query may carry a token.
std::string loggable(const std::string& url) {
    // Without a query or fragment find_first_of() gives npos, and substr() keeps the whole
    // address.
    return url.substr(0, url.find_first_of("?#"));
}

constexpr const char* kVoiceExt = ".amr";

} // namespace

Downloader::Downloader(std::string directory, int maxCacheNum, int maxConcurrentNum)
    : Downloader(std::move(directory), maxCacheNum, maxConcurrentNum, eng::HttpClient::getInstance()) {}

// Both caps are raised to at least 1: with no slot tryDownload() would start nothing, and with a
// list cap of 0 eviction would delete the file just stored. The directory must end in a separator,
// because paths are made by plain joining: "cache" and "list.txt" would give "cachelist.txt".
Downloader::Downloader(std::string directory, int maxCacheNum, int maxConcurrentNum, eng::HttpClient& http,
                       size_t maxFileBytes)
    : directory_(std::move(directory)), maxCacheNum_(std::max(1, maxCacheNum)),
      maxConcurrentNum_(std::max(1, maxConcurrentNum)), http_(http), maxFileBytes_(maxFileBytes) {
    auto& files = eng::FileUtils::getInstance();
    if (!directory_.empty() && !files.isDirectoryExist(directory_) && !files.createDirectory(directory_)) {
        loge("cannot make the cache directory " + directory_, TAG);
    }
    readList();
}

// The flag goes down first, so that an answer delivered during abort() cannot reach onAnswer() and
// change underWay_ while the loop walks it. The time-out entries capture a bare this and must be
// unscheduled before the object is gone.
Downloader::~Downloader() {
    *alive_ = false;
    for (const RecordPtr& record : underWay_) {
        http_.abort(record->request);
    }
    scheduler().unscheduleAllForOwner(this);
}

bool Downloader::isFetchable(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A host must follow: "http:///x" names none.
    const size_t host = colon + 3;
    return (scheme == "http" || scheme == "https") && host < url.size() && url[host] != '/' &&
           url[host] != '?' && url[host] != '#';
}

// Accepts 32 lower-case hex digits, alone or followed by ".amr" (36 characters). The length is
// settled before begin() + 32 is formed, so a short entry is not read past its end. md5() must
// give this form, or readList() would drop the names writeList() stored.
bool Downloader::isCacheName(const std::string& name) {
    const bool voice = name.size() == 32 + std::char_traits<char>::length(kVoiceExt) &&
                       name.compare(32, std::string::npos, kVoiceExt) == 0;
    if (name.size() != 32 && !voice) {
        return false;
    }
    return std::all_of(name.begin(), name.begin() + 32,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Downloader::fileName(const std::string& url, const nlohmann::json& options) const {
    std::string name = native::KoNative::md5(url);
    // value() throws on JSON that is not an object, so the type is tested first; null options give
    // the plain name.
    if (options.is_object() && options.value("ext", std::string()) == "amr") {
        name += kVoiceExt;
    }
    return name;
}

std::string Downloader::getFilePathByUrl(const std::string& url) const {
    return directory_ + native::KoNative::md5(url);
}

// The serial gives each call its own scheduler key. As fn runs from the scheduler, execute() has
// returned the task number before a refused or cached request is answered.
void Downloader::later(std::function<void()> fn) {
    scheduler().scheduleOnce(
        this, "later#" + std::to_string(++serial_),
        [alive = alive_, fn = std::move(fn)](float) {
            if (*alive) {
                fn();
            }
        },
        0.f);
}

int Downloader::execute(const std::string& url, double timeoutSeconds, Callbacks callbacks,
                        const nlohmann::json& options) {
    const int id = ++taskSeqNum_;
    if (!isFetchable(url)) {
        logw("not an http(s) address, not fetched: " + loggable(url), TAG);
        later([failure = std::move(callbacks.failure)] {
            if (failure) {
                failure(REFUSED);
            }
        });
        return id;
    }
    const std::string name = fileName(url, options);
    const std::string path = directory_ + name;
    if (fileExists(path)) {
        later([path, success = std::move(callbacks.success)] {
            // The file can be evicted or removed before the scheduler gets here, so it is looked
            // up again before its path is handed out.
            if (success && fileExists(path)) {
                success(path);
            }
        });
        return id;
    }
    Task task{id, std::move(callbacks)};
    // A record stays in the queue while its transfer runs, so a request can still join it then.
    // The joining request brings its callbacks but not its time-out: with 5 s first and 30 s
    // second, the record's limit stays 5 s.
    const auto same = std::find_if(containerQueue_.begin(), containerQueue_.end(),
                                   [&](const RecordPtr& r) { return r->url == url; });
    if (same != containerQueue_.end()) {
        (*same)->tasks.push_back(std::move(task));
    } else {
        auto record = std::make_shared<Record>();
        record->filename = name;
        record->url = url;
        record->timeout = timeoutSeconds;
        record->path = path;
        record->tasks.push_back(std::move(task));
        containerQueue_.push_back(std::move(record));
    }
    tryDownload();
    return id;
}

// Starts at most one record per call, the one waiting longest, and only when a slot is free.
void Downloader::tryDownload() {
    const auto it = std::find_if(containerQueue_.begin(), containerQueue_.end(),
                                 [](const RecordPtr& r) { return r->status == STATUS_WAITING; });
    if (it == containerQueue_.end() || concurrentNum_ >= maxConcurrentNum_) {
        return;
    }
    const RecordPtr record = *it;
    // The file can have arrived since the request was queued, for example from a running transfer
    // whose record removeTask() took out of the queue.
    if (fileExists(record->path)) {
        // The record leaves the queue before its callbacks run, so an execute() from one of them
        // cannot add to the task list being walked.
        containerQueue_.erase(it);
        for (const Task& task : record->tasks) {
            if (task.callbacks.success) {
                task.callbacks.success(record->path);
            }
        }
        // No slot was taken here, so no endRecord() will follow for this record to move the queue
        // on; this call does it instead.
        later([this] { tryDownload(); });
        return;
    }
    download(record);
}

void Downloader::download(const RecordPtr& record) {
    record->status = STATUS_DOING;
    record->serial = ++serial_;
    ++concurrentNum_;
    underWay_.push_back(record);
    if (record->timeout > 0) {
        // The timer holds the record weakly and so does not prolong its life; the HTTP callback
        // below holds it strongly.
        std::weak_ptr<Record> weak = record;
        scheduler().scheduleOnce(
            this, "timeout#" + std::to_string(record->serial),
            [this, weak](float) {
                if (const auto r = weak.lock()) {
                    http_.abort(r->request);
                    endRecord(r, End::TimedOut, NO_ANSWER);
                }
            },
            static_cast<float>(record->timeout));
    }
    record->request = http_.get(
        record->url, record->timeout,
        [this, alive = alive_, record](const eng::HttpResponse& response) {
            if (*alive) {
                onAnswer(record, response);
            }
        },
        maxFileBytes_);
}

void Downloader::onAnswer(const RecordPtr& record, const eng::HttpResponse& response) {
    scheduler().unschedule(this, "timeout#" + std::to_string(record->serial));
    // An answer that comes after the timer ended the record is dropped here, before anything is
    // written to disk.
    if (record->status == STATUS_OVER) {
        return;
    }
    if (response.outcome != eng::HttpResponse::Outcome::Answered) {
        logw("download of " + loggable(record->url) + " failed: " + response.error, TAG);
        endRecord(record, End::Failed, NO_ANSWER);
        return;
    }
    // An error answer passes its own status on: a 404 reaches the callbacks as failure(404), and
    // its body is not stored.
    if (!response.succeeded()) {
        endRecord(record, End::Failed, static_cast<int>(response.status));
        return;
    }
    if (!eng::FileUtils::getInstance().writeStringToFile(response.body, record->path)) {
        loge("cannot store the download of " + loggable(record->url) + " at " + record->path, TAG);
        endRecord(record, End::Failed, WRITE_FAILED);
        return;
    }
    endRecord(record, End::Succeeded, static_cast<int>(response.status));
}

void Downloader::leaveQueue(const RecordPtr& record) {
    containerQueue_.remove(record);
}

void Downloader::endRecord(const RecordPtr& record, End end, int status) {
    if (record->status == STATUS_OVER) {
        return;
    }
    // download() counted the slot when it set STATUS_DOING, so it is given back under the same
    // condition, exactly once thanks to the guard above.
    if (record->status == STATUS_DOING) {
        --concurrentNum_;
    }
    record->status = STATUS_OVER;
    underWay_.erase(std::remove(underWay_.begin(), underWay_.end(), record), underWay_.end());
    leaveQueue(record);
    tryDownload();
    // The callbacks run last, when the slot count and the queue no longer include this record, so
    // a callback that calls execute() for the same URL cannot join a finished record.
    const std::vector<Task> tasks = record->tasks;
    switch (end) {
    case End::Succeeded:
        addFileToList(record->filename);
        for (const Task& task : tasks) {
            // An earlier callback may have called removeFile(), so the file is looked up again for
            // each task.
            if (task.callbacks.success && fileExists(record->path)) {
                task.callbacks.success(record->path);
            }
        }
        break;
    case End::Failed:
        for (const Task& task : tasks) {
            if (task.callbacks.failure) {
                task.callbacks.failure(status);
            }
        }
        break;
    case End::TimedOut:
        for (const Task& task : tasks) {
            if (task.callbacks.timeout) {
                task.callbacks.timeout();
            }
        }
        break;
    }
}

bool Downloader::removeTask(int id) {
    for (auto it = containerQueue_.begin(); it != containerQueue_.end(); ++it) {
        auto& tasks = (*it)->tasks;
        const auto task =
            std::find_if(tasks.begin(), tasks.end(), [id](const Task& t) { return t.id == id; });
        if (task == tasks.end()) {
            continue;
        }
        tasks.erase(task);
        // Without requests the record leaves the queue, but a running transfer goes on: it keeps
        // its slot and its place in underWay_, and its file is still stored and listed.
        if (tasks.empty()) {
            containerQueue_.erase(it);
        }
        return true;
    }
    return false;
}

void Downloader::addFileToList(const std::string& name) {
    // Each name once: a second entry would let eviction delete a file that is still listed.
    filenameList_.erase(std::remove(filenameList_.begin(), filenameList_.end(), name), filenameList_.end());
    filenameList_.push_back(name);
    // With a cap of 2, adding c to [a, b] deletes a and leaves [b, c]; adding a to [a, b] only
    // moves it, giving [b, a]. The new name is at the back and the cap is at least 1, so it is not
    // evicted itself.
    while (filenameList_.size() > static_cast<size_t>(maxCacheNum_)) {
        const std::string oldest = filenameList_.front();
        filenameList_.erase(filenameList_.begin());
        eng::FileUtils::getInstance().removeFile(directory_ + oldest);
    }
    writeList();
}

void Downloader::removeFile(const std::string& url) {
    const std::string name = native::KoNative::md5(url);
    eng::FileUtils::getInstance().removeFile(directory_ + name);
    filenameList_.erase(std::remove(filenameList_.begin(), filenameList_.end(), name), filenameList_.end());
    writeList();
}

void Downloader::readList() {
    filenameList_.clear();
    const auto text = fileExists(directory_ + LIST_FILE_NAME)
                          ? eng::FileUtils::getInstance().getStringFromFile(directory_ + LIST_FILE_NAME)
                          : std::nullopt;
    const auto list = text ? ko::json::decode(*text) : std::nullopt;
    // A missing, unreadable or malformed list leaves the cache list empty; files already on disk
    // are still found by execute().
    if (!list || !list->is_array()) {
        return;
    }
    size_t dropped = 0;
    for (const auto& entry : *list) {
        // An entry that is not a string becomes an empty name, which fails the check below and is
        // counted as dropped.
        const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
        if (!isCacheName(name)) {
            ++dropped;
            continue;
        }
        // Of repeated names the last place counts: [a, b, a] is read as [b, a]. The cap is not
        // applied here but at the next addFileToList().
        filenameList_.erase(std::remove(filenameList_.begin(), filenameList_.end(), name),
                            filenameList_.end());
        filenameList_.push_back(name);
    }
    if (dropped > 0) {
        logw(std::to_string(dropped) + " entries of " + directory_ + LIST_FILE_NAME +
                 " are not cache names and were dropped",
             TAG);
    }
}

void Downloader::writeList() const {
    // The whole list is rewritten as one JSON array; on failure the list in memory stays as it is.
    if (!eng::FileUtils::getInstance().writeStringToFile(nlohmann::json(filenameList_).dump(),
                                                         directory_ + LIST_FILE_NAME)) {
        loge("Read Write Permission Denied", TAG);
    }
}
