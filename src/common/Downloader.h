// Downloader: the cached file downloader (`ko.downloader` for head images, `ko.downloaderVoice` for
// voice clips), made by the start-up configuration on a cache directory with a file cap and a cap on
// concurrent downloads. This is its least form: it keeps its settings and hands out task ids, and
// answers every download with a failure; the cache and the transfers come with the downloader's own
// module. Frame-loop thread only; callbacks run on the frame loop.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class Downloader {
public:
    static constexpr const char* TAG = "Downloader";

    struct Callbacks {
        std::function<void(const std::string& path)> success;
        std::function<void()> failure;
        std::function<void()> timeout;
    };

    Downloader(std::string directory, int maxFiles, int maxConcurrent);

    // A task id, or nothing for an empty address.
    std::optional<int> download(const std::string& url, Callbacks callbacks, double timeoutSeconds,
                                const nlohmann::json& options = {});
    // Forgets a task: none of its callbacks runs afterwards.
    void removeTask(int id);

    const std::string& directory() const { return directory_; }
    int maxFiles() const { return maxFiles_; }
    int maxConcurrent() const { return maxConcurrent_; }

private:
    std::string directory_;
    int maxFiles_;
    int maxConcurrent_;
    int nextId_ = 0;
    std::shared_ptr<std::set<int>> removed_ = std::make_shared<std::set<int>>();
};
