// Downloader: the cached file downloader (`ko.downloader` for head images, `ko.downloaderVoice` for
// voice clips), made by the start-up configuration on a cache directory with a cap on its file list
// and a cap on concurrent transfers.
//
// A URL is fetched once into the directory under the MD5 of the URL (".amr" added when the request's
// options carry {"ext": "amr"}); later requests get the cached file on the next frame without a
// transfer. Requests for one URL that is not cached share one download record and one transfer, and
// hear its end in the order they came. A record waits in the queue until a transfer slot is free;
// each transfer has a one-shot timer of the request's time-out that aborts it, and only the first of
// answer and timer ends the record. The list file "list.txt" in the directory names the cached files,
// oldest completed download first, each name once; past the cap the oldest are deleted.
//
// Only http and https addresses are fetched, and a body over the file cap fails the transfer; both are
// reported to the failure callbacks, with REFUSED, as is a body that could not be stored
// (WRITE_FAILED, nothing listed). Names read back from the list file that are not names this
// downloader makes are dropped, so a damaged list cannot delete other files.
//
// Frame-loop thread only: transfers run in the HTTP client and answer through its poll on the frame
// loop; the timers are scheduler entries owned by this object. Destroying the downloader aborts its
// transfers and timers; none of its callbacks runs afterwards.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class HttpClient;
struct HttpResponse;
} // namespace eng

class Downloader {
public:
    static constexpr const char* TAG = "Downloader";
    static constexpr const char* LIST_FILE_NAME = "list.txt";
    // Portraits and voice clips are small; anything larger is not one.
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;

    enum Status { STATUS_WAITING = 0, STATUS_DOING = 1, STATUS_OVER = 2 };
    // What the failure callbacks get besides an HTTP status: no answer at all (0), an address that is
    // not fetched or a body over the cap, a body that could not be stored.
    static constexpr int NO_ANSWER = 0;
    static constexpr int REFUSED = -1;
    static constexpr int WRITE_FAILED = -2;

    struct Callbacks {
        std::function<void(const std::string& path)> success;
        std::function<void(int status)> failure;
        std::function<void()> timeout;
    };

    // Makes the directory when it is missing and reads the list file. A list cap of 1 or less is 1.
    Downloader(std::string directory, int maxCacheNum, int maxConcurrentNum);
    Downloader(std::string directory, int maxCacheNum, int maxConcurrentNum, eng::HttpClient& http,
               size_t maxFileBytes = MAX_FILE_BYTES);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // The task number of this request (options: {"ext": "amr"} or nothing).
    int execute(const std::string& url, double timeoutSeconds, Callbacks callbacks,
                const nlohmann::json& options = {});
    // Drops a request that still waits for its download; true when one was found.
    bool removeTask(int id);
    // The directory followed by the URL's MD5 name.
    std::string getFilePathByUrl(const std::string& url) const;
    // Deletes the cached file of the URL and its list entry, and writes the list.
    void removeFile(const std::string& url);

    const std::string& directory() const { return directory_; }
    int maxCacheNum() const { return maxCacheNum_; }
    int maxConcurrentNum() const { return maxConcurrentNum_; }
    int concurrentNum() const { return concurrentNum_; }
    const std::vector<std::string>& filenameList() const { return filenameList_; }
    // Download records in the queue (waiting or under way).
    size_t queued() const { return containerQueue_.size(); }

    // Whether the address is one this downloader fetches: http or https, with a host.
    static bool isFetchable(const std::string& url);

private:
    struct Task {
        int id = 0;
        Callbacks callbacks;
    };
    struct Record {
        std::string filename;
        std::string url;
        double timeout = 0;
        std::string path;
        std::vector<Task> tasks;
        Status status = STATUS_WAITING;
        int request = 0; // the HTTP request while under way
        int serial = 0;  // names the record's timer
    };
    using RecordPtr = std::shared_ptr<Record>;
    enum class End { Succeeded, Failed, TimedOut };

    std::string fileName(const std::string& url, const nlohmann::json& options) const;
    void tryDownload();
    void download(const RecordPtr& record);
    void onAnswer(const RecordPtr& record, const eng::HttpResponse& response);
    void endRecord(const RecordPtr& record, End end, int status);
    void leaveQueue(const RecordPtr& record);
    void addFileToList(const std::string& name);
    void readList();
    void writeList() const;
    void later(std::function<void()> fn);
    static bool isCacheName(const std::string& name);

    std::string directory_;
    int maxCacheNum_;
    int maxConcurrentNum_;
    eng::HttpClient& http_;
    size_t maxFileBytes_;
    int concurrentNum_ = 0;
    int taskSeqNum_ = 0;
    int serial_ = 0;
    std::list<RecordPtr> containerQueue_;
    std::vector<std::string> filenameList_;
    std::vector<RecordPtr> underWay_; // records under way, in or out of the queue
    // Alive while this object is: callbacks that outlive it check it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
