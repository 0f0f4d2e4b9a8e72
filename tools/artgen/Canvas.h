// Canvas: one cairo image surface being drawn by the art generator, plus the shape helpers the
// pictures share (rounded rectangles, suits, centred text, discs, and flat filled shapes and rings).
// Coordinates are cairo's: origin at the top-left, y down. A Canvas owns its surface and context; save()
// writes it as a PNG below the output root, creating folders as needed. Single-threaded build-time tool.
#pragma once

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    double r, g, b, a = 1.0;
};

Rgba hex(unsigned rgb, double a = 1.0);

class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

    void set(const Rgba& c);
    void roundRect(double x, double y, double w, double h, double r);
    void disc(double cx, double cy, double r);
    // One flat shape at once: the colour becomes the current source and the shape is filled (a
    // rounded rectangle, a disc) or stroked `width` wide (a ring round the circle), leaving no path.
    void fillRoundRect(double x, double y, double w, double h, double r, const Rgba& colour);
    void fillDisc(double cx, double cy, double r, const Rgba& colour);
    void strokeRing(double cx, double cy, double r, double width, const Rgba& colour);
    // Text centred on (cx, cy) in the generator's font; bold draws the face emboldened.
    void text(const std::string& s, double cx, double cy, double size, bool bold = true);
    double textWidth(const std::string& s, double size, bool bold = true);
    // Suit 0 hearts, 1 spades, 2 clubs, 3 diamonds, filled with the current source, centred, s = height.
    void suit(int suit, double cx, double cy, double s);
    void linearV(double y0, double y1, const Rgba& top, const Rgba& bottom);
    void radial(double cx, double cy, double r, const Rgba& inner, const Rgba& outer);

    void save(const std::filesystem::path& root, const std::string& rel) const;

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A picture of w x h that is one flat rounded bar, `inset` in from every edge, saved as `rel`.
void flatBar(const std::filesystem::path& root, const std::string& rel, int w, int h, double inset, double r,
             const Rgba& colour);

// Writes a JSON file (an armature, a sheet's frame list) below the output root and records it.
void writeJson(const std::filesystem::path& root, const std::string& rel, const nlohmann::json& j);

// Every file written is recorded, so the generator can write its index of outputs.
void recordOutput(const std::string& rel);
const std::vector<std::string>& outputs();

} // namespace artgen
