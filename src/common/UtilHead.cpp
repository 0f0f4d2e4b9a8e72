// Util: head images and voice clips.
#include "common/Util.h"

#include "common/Display.h"
#include "common/Downloader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "res/GameRes.h"

#include <unordered_map>

namespace {

// Shows a default head on a node at once and replaces it when the downloaded picture arrives;
// plain file downloads and cache paths are served as well. updateUserHead picks the address and
// the default image, draws through showImage, starts the download and hands it to watchHead. A
// shared map keeps the latest download for each node. A newer download or the node's exit clears
// the flag that the callbacks test, so a late result changes nothing.
void showImage(const std::shared_ptr<eng::Node>& target, const std::string& image,
               std::optional<float> width) {
    if (auto sprite = std::dynamic_pointer_cast<eng::Sprite>(target)) {
        sprite->setTexture(image);
    } else if (auto view = std::dynamic_pointer_cast<eng::ui::ImageView>(target)) {
        view->loadTexture(image);
    }
    const float w = target->getContentSize().width;
    // Scales by width alone and keeps the proportions: a picture 160 wide asked for at 80 gets
    // 0.5. A width of 0 would divide by zero.
    if (width && w > 0) {
        target->setScale(*width / w);
    }
}

// The head download a node waits for. A node has one exit listener however often its head is asked
// for; the listener drops the download of the head asked last.
struct HeadWatch {
    // Weak, so that waiting for a head does not keep the node alive; an expired pointer also marks
    // the entry for removal.
    std::weak_ptr<eng::Node> node;
    std::weak_ptr<Downloader> downloader;
    int task = 0;
    // Cleared when the download no longer lands: its callbacks check it, so even one already on its
    // way (a cached file, a refused address), which the downloader cannot take back, stays silent.
    std::shared_ptr<bool> live;
};

std::unordered_map<const eng::Node*, HeadWatch>& headWatches() {
    static std::unordered_map<const eng::Node*, HeadWatch> watches;
    return watches;
}

// The flag goes down first, so a callback that runs during the removal is already silent.
void dropTask(const HeadWatch& w) {
    if (w.live) {
        *w.live = false;
    }
    if (const auto d = w.downloader.lock()) {
        d->removeTask(w.task);
    }
}

void watchHead(const std::shared_ptr<eng::Node>& target, const std::shared_ptr<Downloader>& downloader,
               int task, std::shared_ptr<bool> live) {
    auto& watches = headWatches();
    // A new node can get the address of a destroyed one. A stale entry left under that address
    // would pass for the new node's own, and no exit listener would be added.
    std::erase_if(watches, [](const auto& entry) { return entry.second.node.expired(); });
    const auto it = watches.find(target.get());
    if (it != watches.end()) {
        // The head asked last wins: the earlier download no longer lands on this node.
        dropTask(it->second);
        it->second = {target, downloader, task, std::move(live)};
        return;
    }
    watches[target.get()] = {target, downloader, task, std::move(live)};
    // The raw pointer serves only as a map key and is never dereferenced. A shared pointer in the
    // listener would make the node own itself.
    const eng::Node* key = target.get();
    target->addNodeEventListener([key](const std::string& event) {
        if (event != "exit") {
            return;
        }
        const auto found = headWatches().find(key);
        // The entry stays in the map after an exit, because the listener stays on the node: the
        // next request must take the branch that adds no second one.
        if (found != headWatches().end()) {
            dropTask(found->second);
        }
    });
}

} // namespace

// Returns the download's task id, or nothing when no download was started. With a node but no
// address or no downloader, the default image is still shown.
std::optional<int> Util::updateUserHead(const std::shared_ptr<eng::Node>& node,
                                        const std::optional<std::string>& uinOrUrl, int sex,
                                        const HeadOptions& options) {
    if (!node) {
        return std::nullopt;
    }
    const std::string address = options.url ? uinOrUrl.value_or("") : getHURLByUin(uinOrUrl);
    std::string fallback;
    if (options.defaultImage) {
        fallback = *options.defaultImage;
    } else if (options.circle) {
        fallback = GameRes::path(sex == 1 ? "default_girl_icon" : "default_man_icon");
    } else {
        fallback = GameRes::path("user_default" + std::to_string(sex));
    }

    std::shared_ptr<eng::Node> target = node;
    // This is a width to reach and not a factor: showImage divides it by the picture's own width.
    std::optional<float> width = options.scale;
    // The head becomes a centred child, as wide as the node unless a width was given. From here on
    // the child is the one that is drawn on and watched.
    if (options.add) {
        auto sprite = eng::Sprite::create(fallback);
        const auto size = node->getContentSize();
        sprite->setPosition(size.width / 2, size.height / 2);
        node->addChild(sprite, 0, HEAD_TAG);
        if (!width) {
            width = size.width;
        }
        target = sprite;
    }
    showImage(target, fallback, width);

    const auto& downloader = ko::get().downloader;
    if (address.empty() || !downloader) {
        return std::nullopt;
    }
    // One flag shared by the three callbacks and the HeadWatch entry, which clears it.
    auto alive = std::make_shared<bool>(true);
    std::weak_ptr<eng::Node> weak = target;
    auto live = [weak, alive]() -> std::shared_ptr<eng::Node> { return *alive ? weak.lock() : nullptr; };
    Downloader::Callbacks cb;
    cb.success = [live, width, options](const std::string& path) {
        const auto t = live();
        // The ways out of this callback before the picture is drawn call neither scb nor fcb, so a
        // caller must not count on hearing back.
        if (!t || !eng::FileUtils::getInstance().isFileExist(path)) {
            return;
        }
        std::string image = path;
        if (options.circle) {
            image = Display::circleImage(path);
            if (image.empty()) {
                return;
            }
        }
        if (!eng::TextureCache::getInstance().hasImage(image)) {
            return; // not an image: the default head stays
        }
        showImage(t, image, width);
        if (options.scb) {
            options.scb("success");
        }
    };
    cb.failure = [live, fcb = options.fcb](int) {
        if (live() && fcb) {
            fcb("failed");
        }
    };
    cb.timeout = [live, tcb = options.tcb] {
        if (live() && tcb) {
            tcb("timeout");
        }
    };
    const int id = downloader->execute(address, DOWNLOAD_TIMEOUT, std::move(cb));
    // Comes after execute because it needs the task id; it also drops the earlier download of the
    // same target.
    watchHead(target, downloader, id, alive);
    return id;
}

std::optional<int> Util::updateUserHead(const std::shared_ptr<eng::Node>& node,
                                        const std::optional<std::string>& uinOrUrl, int sex) {
    return updateUserHead(node, uinOrUrl, sex, HeadOptions{});
}

// An empty result means that nothing was started and no callback will run.
std::optional<int> Util::downloadFile(const std::string& url,
                                      std::function<void(const std::string&)> onSuccess,
                                      std::function<void()> onFailure, std::function<void()> onTimeout,
                                      const nlohmann::json& options) {
    const auto& downloader = ko::get().downloaderVoice;
    if (url.empty() || !downloader) {
        return std::nullopt;
    }
    Downloader::Callbacks callbacks{std::move(onSuccess), nullptr, std::move(onTimeout)};
    // The wrapper drops the failure code; without onFailure the callback stays empty.
    if (onFailure) {
        callbacks.failure = [onFailure = std::move(onFailure)](int) { onFailure(); };
    }
    return downloader->execute(url, DOWNLOAD_TIMEOUT, std::move(callbacks), options);
}

std::string Util::getHeadCachePath(const std::optional<std::string>& uinOrUrl, bool isUrl) {
    const auto& downloader = ko::get().downloader;
    // Has to form the address just as updateUserHead does, or the hash names another file. The
    // path is returned whether or not the file exists.
    const std::string address = isUrl ? uinOrUrl.value_or("") : getHURLByUin(uinOrUrl);
    if (address.empty() || !downloader) {
        return {};
    }
    // The downloader names a cached file after the MD5 of its address.
    return downloader->directory() + native::KoNative::md5(address);
}
