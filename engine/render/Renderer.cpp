#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Director.h"
#include "engine/core/Redraw.h"
#include "engine/core/Wake.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlDrawContext.h"

namespace eng {

namespace {

// Mesa's software rasteriser takes a fresh 64 KB block from the heap for every draw call of a frame
// and frees them together once the frame is drawn. Under glibc's default trim threshold (128 KB) that
// freed top of the heap went back to the kernel after each frame and was faulted in again, page by
// page, by the next one: about 20 us a draw call on the frame-loop thread, a quarter of the table
// frame. The blocks are in use at every frame's peak anyway; keeping up to this much free at the top
// of the heap costs no resident memory beyond that peak (an explicit malloc_trim still returns it).
constexpr int kKeptHeapTop = 32 << 20;

void keepHeapTopBetweenFrames() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, kKeptHeapTop);
#endif
}

} // namespace

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options) {
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->options_ = options;
    r->w_ = std::max(1, options.width);
    r->h_ = std::max(1, options.height);
    bool ok = false;
    if (!options.software) {
        bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (options.headless || !display) {
            // An explicit driver choice of the caller (tests set "offscreen") is kept.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            ok = r->initWindow(true);
            if (ok)
                r->mode_ = Mode::OFFSCREEN;
        } else {
            ok = r->initWindow(false);
            if (ok)
                r->mode_ = Mode::WINDOW;
        }
    }
    if (!ok) {
        ok = r->initSoftware();
        r->mode_ = Mode::SOFTWARE;
    }
    if (!ok) {
        renderLog(TAG, std::string("no renderer could be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    if (!r->isSoftware())
        keepHeapTopBetweenFrames();
    r->ctx_ = std::make_unique<SdlDrawContext>(r->renderer_, r->w_, r->h_, r->scale());
    renderLog(TAG,
              "renderer " + r->driverName() + " " + std::to_string(r->w_) + " x " + std::to_string(r->h_));
    return r;
}

bool Renderer::initSoftware() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    return renderer_ != nullptr;
}

bool Renderer::initWindow(bool hidden) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        renderLog(TAG, std::string("no video: ") + SDL_GetError());
        return false;
    }
    videoInit_ = true;
    Uint32 flags = hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Rect usable{0, 0, 0, 0};
    const bool fit = !hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (fit) {
        std::tie(w_, h_) = fitSize(w_, h_, usable.w, usable.h);
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_,
                               flags);
    if (!window_) {
        renderLog(TAG, std::string("no window: ") + SDL_GetError());
        return false;
    }
    if (fit) {
        // The borders a window manager draws are known once the window exists: the frame with them
        // stays inside the usable area, so that no part of the table is off the screen.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
            top = left = bottom = right = 0;
        }
        const auto [w, h] = fitSize(w_, h_, usable.w - left - right, usable.h - top - bottom);
        if (w != w_ || h != h_) {
            w_ = w;
            h_ = h;
            SDL_SetWindowSize(window_, w_, h_);
        }
        SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - w_) / 2,
                              usable.y + top + (usable.h - top - bottom - h_) / 2);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        renderLog(TAG, std::string("no renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GetRendererOutputSize(renderer_, &w_, &h_);
    if (!hidden) {
        // A worker's notice wakes the window's event wait with an event of our own.
        wakeEvent_ = SDL_RegisterEvents(1);
        if (wakeEvent_ != static_cast<Uint32>(-1)) {
            const Uint32 type = wakeEvent_;
            Wake::setHook([type] {
                SDL_Event e{};
                e.type = type;
                SDL_PushEvent(&e);
            });
        } else {
            wakeEvent_ = 0;
        }
    }
    return true;
}

Renderer::~Renderer() {
    if (wakeEvent_ != 0)
        Wake::setHook(nullptr);
    ctx_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (surface_)
        SDL_FreeSurface(surface_);
    if (videoInit_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float Renderer::scale() const {
    return static_cast<float>(w_) / Director::DESIGN_WIDTH;
}

std::string Renderer::driverName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        return info.name;
    return "none";
}

bool Renderer::isSoftware() const {
    return driverName() == "software";
}

void Renderer::drawFrame(Node& root) {
    const Color4B& c = options_.clearColor;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    ctx_->resetCounters();
    root.visit(*ctx_, AffineTransform::IDENTITY, Color4B::WHITE);
    ctx_->flush();
}

void Renderer::render(const std::shared_ptr<Node>& root) {
    if (!root)
        return;
    lastRoot_ = root;
    // Taken before drawing: a change made while drawing (a layout settling) is drawn next frame.
    Redraw::take();
    drawFrame(*root);
    if (mode_ == Mode::WINDOW) {
        SDL_RenderPresent(renderer_);
    } else {
        // Nobody looks at a hidden window: nothing to present. What paces a shown window (the
        // swap) is missing too, so the frame is waited for: frames handed to a software rasteriser
        // faster than it draws them queued up without bound (1.5 GB resident after 2,400 frames).
        SDL_RenderFlush(renderer_);
        finish();
    }
    ++framesDrawn_;
}

bool Renderer::renderIfChanged(const std::shared_ptr<Node>& root) {
    if (!root)
        return false;
    const bool newRoot = root != lastRoot_.lock();
    if (!Redraw::pending() && !newRoot)
        return false;
    render(root);
    return true;
}

void Renderer::waitForEvents(double seconds) {
    if (wakeEvent_ == 0) {
        Wake::waitFor(seconds);
        return;
    }
    if (Wake::take())
        return;
    const double ms = std::clamp(seconds * 1000.0, 0.0, 3600.0 * 1000.0);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    Wake::take();
}

void Renderer::finish() {
    Uint32 px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
}

SDL_Surface* Renderer::readPixels() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        renderLog(TAG, std::string("cannot read the frame: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::saveScreenshot(const std::string& path) {
    if (auto root = lastRoot_.lock())
        drawFrame(*root);
    SDL_RenderFlush(renderer_);
    SDL_Surface* s = readPixels();
    if (!s)
        return false;
    bool ok = saveSurfaceImage(s, path);
    SDL_FreeSurface(s);
    if (ok)
        renderLog(TAG, "screenshot " + path);
    return ok;
}

std::pair<int, int> Renderer::fitSize(int width, int height, int maxWidth, int maxHeight) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width <= maxWidth && height <= maxHeight) {
        return {width, height};
    }
    const double scale = std::min(static_cast<double>(std::max(1, maxWidth)) / width,
                                  static_cast<double>(std::max(1, maxHeight)) / height);
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

std::optional<bool> Renderer::activeStateFor(uint8_t windowEvent) {
    // Focus alone is not the background: a window that loses focus is still on screen.
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
        return false;
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return std::nullopt;
    }
}

bool Renderer::pumpEvents() {
    if (!videoInit_)
        return true;
    bool open = true;
    Director* d = Director::getInstance();
    // Mouse positions are in the window's coordinates, which are the frame's pixels unless the
    // system scales the window (high density screens): taken to pixels, then to design points.
    int winW = w_, winH = h_;
    if (window_) {
        SDL_GetWindowSize(window_, &winW, &winH);
    }
    auto toDesign = [&](int x, int y) {
        const float px = winW > 0 ? static_cast<float>(x) * w_ / winW : static_cast<float>(x);
        const float py = winH > 0 ? static_cast<float>(y) * h_ / winH : static_cast<float>(y);
        const float s = scale();
        return Vec2(px / s, (h_ - py) / s);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Input: the frame after it is drawn, whatever it changed.
                Redraw::mark();
                mouseDown_ = true;
                d->injectTouchBegan(toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                Redraw::mark();
                d->injectTouchMoved(toDesign(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                Redraw::mark();
                mouseDown_ = false;
                d->injectTouchEnded(toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                Redraw::mark();
                d->injectBackKey();
            }
            break;
        case SDL_WINDOWEVENT:
            // The window's content may be gone (shown again, uncovered, resized): draw it again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Redraw::mark();
            if (auto active = activeStateFor(e.window.event); active && onActive_)
                onActive_(*active);
            break;
        default:
            break;
        }
    }
    return open;
}

} // namespace eng
