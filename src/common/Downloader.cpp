#include "common/Downloader.h"

#include "common/Util.h"
#include "framework/log/Log.h"

Downloader::Downloader(std::string directory, int maxFiles, int maxConcurrent)
    : directory_(std::move(directory)), maxFiles_(maxFiles), maxConcurrent_(maxConcurrent) {}

std::optional<int> Downloader::download(const std::string& url, Callbacks callbacks, double,
                                        const nlohmann::json&) {
    if (url.empty()) {
        return std::nullopt;
    }
    const int id = ++nextId_;
    logw("no transfers in this build: " + url, TAG);
    // Answered on a later frame, as a real transfer would be.
    Util::runOnce(0.f, [id, removed = removed_, failure = std::move(callbacks.failure)] {
        if (removed->erase(id) == 0 && failure) {
            failure();
        }
    });
    return id;
}

void Downloader::removeTask(int id) {
    removed_->insert(id);
}
