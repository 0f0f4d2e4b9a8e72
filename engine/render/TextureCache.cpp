/*
 * Keeps loaded textures in a map from the requested name to a shared texture. addImage and
 * hasImage load on demand, one falling back to the placeholder and the other answering false,
 * while preload fills the map in bulk. In preload only the decoding runs on several threads: paths
 * are resolved before the workers start, and textures are made and stored after they have been
 * joined.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderLog.h"
#include "engine/render/RenderPaths.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::placeholder() {
    // Built on first need and kept outside textures_, so removeAll does not drop it.
    if (!placeholder_) {
        const int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // White covers both diagonals and the one-pixel border.
                bool cross = x == y || x == n - 1 - y || x == 0 || y == 0 || x == n - 1 || y == n - 1;
                // Squares of 8 pixels: (1, 2) gives 0 + 0, even, so magenta; (9, 1) gives 1 + 0,
                // odd, so black.
                bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                std::uint8_t* p = &px[(y * n + x) * 4];
                p[0] = cross ? 255 : magenta ? 255 : 0;
                p[1] = cross ? 255 : 0;
                p[2] = cross ? 255 : magenta ? 255 : 0;
                p[3] = 255;
            }
        placeholder_ = Texture::createFromPixels(n, n, px.data());
        placeholder_->setSource("placeholder");
        placeholder_->markPlaceholder();
    }
    return placeholder_;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end())
        return it->second;
    std::string path = RenderPaths::resolve(name);
    std::shared_ptr<Texture> tex = path.empty() ? nullptr : Texture::createFromFile(path);
    if (!tex) {
        renderLogOnce("missing-image:" + name, TAG, "missing image \"" + name + "\": drawing a placeholder");
        // The placeholder is not stored under the name, so a later call looks for the file again.
        return placeholder();
    }
    textures_[name] = tex;
    return tex;
}

int TextureCache::preload(const std::vector<std::string>& names, int workers) {
    // Paths are resolved here: the file lookup is the frame loop's. Each name once.
    struct Job {
        std::string name, path;
        std::uintmax_t size = 0;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        // The insert into seen comes last and fails for a name already met in this batch.
        if (name.empty() || textures_.count(name) || !seen.insert(name).second)
            continue;
        std::string path = RenderPaths::resolve(name);
        std::error_code ec;
        // The size serves only for sorting, so a failed query simply counts as 0.
        const std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
        if (!path.empty())
            jobs.push_back({name, std::move(path), ec ? 0 : size});
    }
    if (jobs.empty())
        return 0;
    // The biggest files first, so that no worker is left alone with a big one at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.size > b.size; });
    Texture::initDecoders();
    std::atomic<size_t> next{0};
    const auto work = [&jobs, &next] {
        // Each index is handed out once by the atomic counter, so no two threads touch the same
        // job and no lock is needed. The jobs vector must not change size while workers run.
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].surface = Texture::decodeFile(jobs[i].path);
    };
    // The calling thread is one of the workers: 10 files with 4 workers start 3 helpers, and a
    // single file starts none. A workers value below 1 counts as 1.
    const size_t helpers = std::min(jobs.size(), static_cast<size_t>(std::max(workers, 1))) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (size_t i = 0; i < helpers; ++i)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: the ones started and this one share the files.
    }
    work(); // this thread decodes too
    // The joins must come before the surfaces are read, and before jobs and next go out of scope.
    for (std::thread& t : threads)
        t.join();
    int loaded = 0;
    for (Job& job : jobs) {
        // Textures are made on this thread because the set of live textures has no lock. A file
        // that failed to decode left a null surface, which gives no texture and is skipped.
        if (auto tex = Texture::adoptSurface(job.surface)) {
            tex->setSource(job.path);
            textures_[job.name] = std::move(tex);
            ++loaded;
        }
    }
    return loaded;
}

void TextureCache::addTexture(const std::string& name, std::shared_ptr<Texture> tex) {
    // Replaces any texture already under that name; holders of the old one keep it.
    if (tex)
        textures_[name] = std::move(tex);
}

bool TextureCache::hasImage(const std::string& name) {
    if (textures_.count(name))
        return true;
    std::string path = RenderPaths::resolve(name);
    std::shared_ptr<Texture> tex = path.empty() ? nullptr : Texture::createFromFile(path);
    // Stored at once, so an addImage that follows does not decode the file again.
    if (tex)
        textures_[name] = tex;
    return tex != nullptr;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeAll() {
    textures_.clear();
}

} // namespace eng
