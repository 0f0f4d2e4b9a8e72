// What the client holds at a nine-seat table in the middle of a hand (bench/TableScene.h), told by
// kind: the textures (per image, and the label pictures that are the glyph caches of the text), the
// schema runtime, the desk model, the drawing (the renderer's and the graphics driver's own C++
// allocations) and the rest (tables, stores, the table view's nodes and widgets), beside the
// process's resident memory with the graphics driver. Then a soak: hands run through the desk model
// (a start, a bet from every seat, the board, the end of the hand), each step drawn; every kind is
// printed at hand 20 and at the last, and a kind that grew between them is named.
//
// Counting: this program replaces the global operator new and delete; each allocation is tagged
// with the kind of work running when it was made (set around each phase) and counts as live until it
// is freed. Pixels are counted from the live textures themselves (SDL allocates them outside
// operator new), by the bytes of their rows.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <string>

#include "TableScene.h"

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using nlohmann::json;

namespace {

enum Kind : unsigned { REST, SCHEMA, DESK, DRAWING, KINDS };
constexpr const char* kKindNames[KINDS] = {"the rest (tables, stores, the table view)", "schema runtime",
                                           "desk model", "drawing (renderer and driver)"};

std::atomic<long long> g_live[KINDS];
std::atomic<unsigned> g_kind{REST};

// The tag in front of every block: its size and kind, 16 bytes so the block stays aligned.
struct alignas(16) Tag {
    std::size_t size;
    unsigned kind;
};

// Out of line, so that the compiler does not take the block freed here for the one operator delete
// was given.
[[gnu::noinline]] void release(Tag* tag) {
    std::free(tag);
}

// Counts what runs inside its life as `kind`.
class As {
public:
    explicit As(Kind k) : before_(g_kind.exchange(k)) {}
    ~As() { g_kind = before_; }

private:
    unsigned before_;
};

} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(sizeof(Tag) + size);
    if (!p) {
        throw std::bad_alloc();
    }
    auto* tag = static_cast<Tag*>(p);
    tag->size = size;
    tag->kind = g_kind.load(std::memory_order_relaxed);
    g_live[tag->kind].fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return tag + 1;
}

void operator delete(void* p) noexcept {
    if (!p) {
        return;
    }
    auto* tag = static_cast<Tag*>(p) - 1;
    g_live[tag->kind].fetch_sub(static_cast<long long>(tag->size), std::memory_order_relaxed);
    release(tag);
}

void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

struct Figures {
    long long kinds[KINDS] = {};
    std::map<std::string, long long> images; // bytes per image (label pictures together)
    long long textures = 0;
    long long glyphs = 0; // the label pictures
    std::size_t faces = 0;
    long long residentKb = 0;
};

long long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atoll(line.c_str() + 6);
        }
    }
    return 0;
}

Figures measure() {
    Figures f;
    for (unsigned k = 0; k < KINDS; ++k) {
        f.kinds[k] = g_live[k].load();
    }
    eng::Texture::forEachLive([&](const eng::Texture& t) {
        const auto bytes = static_cast<long long>(t.bytes());
        if (t.source() == "label") {
            f.glyphs += bytes;
        } else {
            f.textures += bytes;
            std::string name = t.source().empty() ? "(made in code)" : t.source();
            if (const auto at = name.find("/res/"); at != std::string::npos) {
                name = name.substr(at + 5);
            }
            f.images[name] += bytes;
        }
    });
    f.faces = eng::FontCache::getInstance().openFaces();
    f.residentKb = residentKb();
    return f;
}

double mb(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void print(const char* when, const Figures& f, bool perImage) {
    long long counted = f.textures + f.glyphs;
    for (long long k : f.kinds) {
        counted += k;
    }
    std::printf("memory_bench: %s: counted %.2f MB; resident %.1f MB (with the graphics driver)\n", when,
                mb(counted), f.residentKb / 1024.0);
    std::printf("memory_bench:   textures %.2f MB in %zu images\n", mb(f.textures), f.images.size());
    if (perImage) {
        for (const auto& [name, bytes] : f.images) {
            if (bytes >= 64 * 1024) {
                std::printf("memory_bench:     %-44s %8.2f MB\n", name.c_str(), mb(bytes));
            }
        }
        std::printf("memory_bench:     (images under 64 KB not listed)\n");
    }
    std::printf("memory_bench:   glyph caches (label pictures) %.2f MB, %zu font faces open\n", mb(f.glyphs),
                f.faces);
    for (unsigned k = 1; k < KINDS; ++k) {
        std::printf("memory_bench:   %s %.2f MB\n", kKindNames[k], mb(f.kinds[k]));
    }
    std::printf("memory_bench:   %s %.2f MB\n", kKindNames[REST], mb(f.kinds[REST]));
}

// One hand's pushes, as the server sends them, applied to the desk model in the controller's order.
struct Hand {
    native::pb::SchemaRuntime& schema;

    native::pb::MessageReader message(const std::string& name, const json& table) {
        auto m = schema.newMessage("texas.net.proto." + name);
        native::pb::TableFill::fill(*m, table);
        return native::pb::MessageReader(m);
    }

    static json seat(int seat, int status, int64_t chips, int64_t round) {
        return {{"uin", seat == 0 ? tablebench::kMe : 2000 + seat},
                {"seatid", seat},
                {"status", status},
                {"chips", chips},
                {"round_chips", round},
                {"nick", "Player " + std::to_string(seat + 1)}};
    }

    void play(int n, const std::function<void()>& draw) {
        Desk& desk = *Cache::instance().desk;
        json users = json::array();
        for (int s = 0; s < 9; ++s) {
            users.push_back(seat(s, 1030, 12000, s == 1 ? 50 : s == 2 ? 100 : 0));
        }
        desk.updateCacheByStart(message("EvtGameStart", {{"dealer_seatid", n % 9},
                                                         {"sb_seatid", (n + 1) % 9},
                                                         {"bb_seatid", (n + 2) % 9},
                                                         {"status", 1},
                                                         {"total_chips", 150},
                                                         {"users", users},
                                                         {"round_id", n}}));
        draw();
        for (int s = 0; s < 9; ++s) {
            desk.updateCacheByBet(message("EvtUserFollow", {{"total_chips", 150 + 100 * (s + 1)},
                                                            {"next_uin", 2000 + (s + 1) % 9},
                                                            {"op_user", seat(s, 1030, 11900, 100)}}));
            draw();
        }
        desk.updateByShareCards(message("EvtOpenShareCards", {{"share_cards", {13, 34, 47}}}));
        draw();
        json over = json::array();
        for (int s = 0; s < 9; ++s) {
            over.push_back(seat(s, 1020, s == n % 9 ? 12800 : 11900, 0));
        }
        desk.updateCacheByOver(
            message("EvtGameOver", {{"users", over}, {"winners", {2000 + n % 9}}, {"round_id", n}}));
        draw();
    }
};

} // namespace

int main(int argc, char** argv) {
    const int hands = argc > 1 ? std::max(21, std::atoi(argv[1])) : 200;
    tablebench::useResources();
    std::unique_ptr<eng::Renderer> renderer;
    {
        As drawing(DRAWING);
        renderer = eng::Renderer::create({750, 1334, true, false});
    }
    if (!renderer || !tablebench::configure()) {
        return 1;
    }
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    {
        As as(SCHEMA);
        schema = tablebench::importSchema();
    }
    if (!schema) {
        return 1;
    }
    {
        As as(DESK);
        if (!tablebench::applyEntry(*schema)) {
            return 1;
        }
    }
    std::shared_ptr<GameScene> scene;
    tablebench::buildTable(scene);
    const auto draw = [&] {
        eng::Director::getInstance()->tick(1.f / 30);
        As as(DRAWING);
        renderer->render(scene);
    };
    for (int i = 0; i < 30; ++i) {
        draw();
    }
    std::printf("memory_bench: renderer %s; a nine-seat table mid-hand\n", renderer->driverName().c_str());
    print("mid-hand", measure(), true);
    Hand hand{*schema};
    Figures at20;
    for (int n = 1; n <= hands; ++n) {
        {
            As as(DESK);
            hand.play(n, draw);
        }
        if (n == 20) {
            at20 = measure();
        }
    }
    const Figures last = measure();
    print("after hand 20", at20, false);
    print(("after hand " + std::to_string(hands)).c_str(), last, false);
    // A few KB of allocator slack is not growth; what grows with the hands is.
    constexpr long long kSlack = 16 * 1024;
    bool grew = false;
    const auto check = [&](const char* what, long long a, long long b) {
        if (b - a > kSlack) {
            grew = true;
            std::printf("memory_bench: %s grew from hand 20 to hand %d: %.2f MB -> %.2f MB\n", what, hands,
                        mb(a), mb(b));
        }
    };
    check("textures", at20.textures, last.textures);
    check("glyph caches", at20.glyphs, last.glyphs);
    for (unsigned k = 0; k < KINDS; ++k) {
        check(kKindNames[k], at20.kinds[k], last.kinds[k]);
    }
    if (!grew) {
        std::printf("memory_bench: no kind grew from hand 20 to hand %d\n", hands);
    }
    scene.reset();
    eng::Director::getInstance()->reset();
    renderer.reset();
    return 0;
}
