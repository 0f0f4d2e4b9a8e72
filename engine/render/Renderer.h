// Renderer: the SDL2 backend that puts a node tree on screen.
// Modes, chosen at create():
// - window: a display is present and headless is off: a shown window, an accelerated renderer
//   when the machine has one, else SDL's software renderer; the window keeps the frame's shape but
//   is made smaller where the display's usable area (without its panels and the window's own
//   borders) is too small for it, and is placed inside that area;
// - offscreen: headless: SDL's "offscreen" video driver with a hidden window (OpenGL through EGL
//   when available), falling back to the software surface mode;
// - software: SDL's software renderer on a memory surface, no video device at all (pinned by the
//   golden-image test, and the last fallback of the other two).
// The frame is pixelWidth x pixelHeight; design points scale by pixelWidth / 750 (y up, origin at
// the bottom-left). render() draws a root and presents (offscreen: waits until it is drawn);
// renderIfChanged() does so only when the picture is out of date (Redraw: a drawn property changed, input
// came, or the root or the window's content is new), so an idle screen costs no drawing. saveScreenshot()
// draws the last root again and writes it (PNG, or JPEG for ".jpg"). pumpEvents() turns window input into the
// Director's touches and back key, and the window's minimise and restore into the active-state callback.
// waitForEvents() sleeps until window input, a Wake::notify() from any thread, or the time-out.
// One Renderer at a time; frame-loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Node.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class SdlDrawContext;

struct RendererOptions {
    int width = 750;
    int height = 1334;
    bool headless = false;
    bool software = false;
    std::string title = "texas";
    Color4B clearColor = Color4B(0, 0, 0, 255);
};

class Renderer {
public:
    static constexpr const char* TAG = "Renderer";
    enum class Mode { WINDOW, OFFSCREEN, SOFTWARE };

    // nullptr (logged) when no mode at all can be set up.
    static std::unique_ptr<Renderer> create(const RendererOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Mode mode() const { return mode_; }
    // SDL's name of the renderer driver ("opengl", "opengles2", "software", ...).
    std::string driverName() const;
    bool isSoftware() const;
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    float scale() const;

    void render(const std::shared_ptr<Node>& root);
    // Renders when Redraw is marked or `root` is not the root drawn last; true when it drew.
    bool renderIfChanged(const std::shared_ptr<Node>& root);
    // Frames presented by render and renderIfChanged so far.
    unsigned long long framesDrawn() const { return framesDrawn_; }
    // Draws without presenting (benchmarks and screenshots).
    void drawFrame(Node& root);
    // Waits until the GPU has finished what was drawn (reads one pixel back).
    void finish();
    bool saveScreenshot(const std::string& path);
    // False once the window was asked to close.
    bool pumpEvents();
    // Sleeps until there is window input, Wake::notify() was called, or `seconds` have passed; the
    // waiter of the frame loop (FrameLoop::setWaiter). Without a window it waits on Wake alone.
    void waitForEvents(double seconds);
    // Called from pumpEvents with false when the window is minimised and with true when it is
    // restored (the application going to and coming back from the background on a desktop).
    // Focus changes alone are not reported: a window behind another is still on screen.
    void setActiveCallback(std::function<void(bool active)> callback) { onActive_ = std::move(callback); }
    // The largest size of the shape width x height, at most that size, that fits in maxWidth x
    // maxHeight (never below 1 x 1).
    static std::pair<int, int> fitSize(int width, int height, int maxWidth, int maxHeight);
    // The active state an SDL window event id stands for; nothing for the other window events.
    static std::optional<bool> activeStateFor(uint8_t windowEvent);
    SdlDrawContext& context() { return *ctx_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Renderer() = default;
    bool initSoftware();
    bool initWindow(bool hidden);
    SDL_Surface* readPixels();

    Mode mode_ = Mode::SOFTWARE;
    RendererOptions options_;
    int w_ = 0, h_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInit_ = false;
    std::unique_ptr<SdlDrawContext> ctx_;
    std::weak_ptr<Node> lastRoot_;
    bool mouseDown_ = false;
    unsigned long long framesDrawn_ = 0;
    std::uint32_t wakeEvent_ = 0;
    std::function<void(bool)> onActive_;
};

} // namespace eng
