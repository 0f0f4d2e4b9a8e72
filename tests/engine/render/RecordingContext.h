// A DrawContext that records what nodes draw, for tests of node kinds without any backend.
#pragma once

#include <vector>

#include "engine/render/DrawContext.h"

// Copies each draw's vertices and indices, with positions already moved by the world transform and
// the clip in force at that moment, so tests can compare plain numbers after the visit.
struct RecordedDraw {
    const eng::Texture* texture;
    std::vector<eng::DrawVertex> vertices; // in world space
    std::vector<int> indices;
    std::optional<eng::Rect> clip;
};

class RecordingContext : public eng::DrawContext {
public:
    void drawTriangles(const eng::Texture* tex, const eng::DrawVertex* v, std::size_t nv, const int* idx,
                       std::size_t ni, const eng::AffineTransform& world, eng::BlendMode) override {
        RecordedDraw d{tex, {}, std::vector<int>(idx, idx + ni), currentClip()};
        for (std::size_t i = 0; i < nv; ++i) {
            eng::DrawVertex w = v[i];
            w.pos = world.apply(v[i].pos);
            d.vertices.push_back(w);
        }
        draws.push_back(std::move(d));
        count(ni);
    }
    std::vector<RecordedDraw> draws;

protected:
    // Nothing is cut here: the clip is only stored with each draw.
    void applyClip(const std::optional<eng::Rect>&) override {}
};
