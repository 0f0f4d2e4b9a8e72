// ParticleSystem: a burst of textured particles. The system emits totalParticles evenly over
// `duration` seconds (all at once when duration is 0; for ever, at totalParticles / life per
// second, when duration is -1); each particle lives life +- lifeVar, starts within positionVar of the
// node's origin, flies at speed +- speedVar in direction angle +- angleVar (degrees, 0 = right,
// 90 = up), falls with gravity, and runs from its start to its end size, spin and colour. Particles
// live in the node's own space. With auto-remove the node removes itself once the emission is over
// and the last particle is gone. It advances on the node's per-frame timer while running (tests
// may call update(dt) directly); the random sequence is seeded (setSeed) for repeatable bursts.
//
// Particle file (JSON, ours): {"texture", "totalParticles", "duration", "life", "lifeVar", "angle",
// "angleVar", "speed", "speedVar", "gravity": [x, y], "positionVar": [x, y], "startSize",
// "startSizeVar", "endSize", "endSizeVar", "startSpin", "startSpinVar", "endSpin", "endSpinVar",
// "startColor": [r, g, b, a], "endColor": [r, g, b, a], "additive"}; every field optional.
// Frame-loop thread only.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace eng {

class ParticleSystem : public Node {
public:
    static constexpr const char* TAG = "ParticleSystem";
    static constexpr float DURATION_INFINITY = -1.f;

    // From a particle file; a missing or malformed file gives a system with default parameters
    // (logged once), never null.
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    static std::shared_ptr<ParticleSystem> createWithTotalParticles(int count);
    ParticleSystem();

    void setTexture(std::shared_ptr<Texture> tex) { changeDrawn(texture_, tex); }
    void setTexture(const std::string& image);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    void setTotalParticles(int n) { total_ = std::max(0, n); }
    int getTotalParticles() const { return total_; }
    void setDuration(float d) { duration_ = d; }
    float getDuration() const { return duration_; }
    void setLife(float l) { life_ = l; }
    void setLifeVar(float l) { lifeVar_ = l; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setAngle(float a) { angle_ = a; }
    void setAngleVar(float a) { angleVar_ = a; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    void setStartSize(float s) { changeDrawn(startSize_, s); }
    void setEndSize(float s) { changeDrawn(endSize_, s); }
    void setStartColor(const Color4B& c) { changeDrawn(startColor_, c); }
    void setEndColor(const Color4B& c) { changeDrawn(endColor_, c); }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setSeed(unsigned seed) { rng_.seed(seed); }

    // Starts (again) from no particles.
    void resetSystem();
    // Stops emitting; live particles run out.
    void stopSystem() { active_ = false; }
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Emission over and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }

    void update(float dt);
    void onEnter() override;
    void onExit() override;
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, size0 = 1, size1 = 1, spin0 = 0, spin1 = 0;
    };
    float var(float v);
    void emitOne();

    std::shared_ptr<Texture> texture_;
    int total_ = 20;
    float duration_ = 0.5f;
    float life_ = 1.f, lifeVar_ = 0.f;
    float speed_ = 100.f, speedVar_ = 0.f;
    float angle_ = 90.f, angleVar_ = 0.f;
    Vec2 gravity_, posVar_;
    float startSize_ = 20.f, startSizeVar_ = 0.f, endSize_ = 20.f, endSizeVar_ = 0.f;
    float startSpin_ = 0.f, startSpinVar_ = 0.f, endSpin_ = 0.f, endSpinVar_ = 0.f;
    Color4B startColor_ = Color4B::WHITE;
    Color4B endColor_ = Color4B::WHITE;
    bool additive_ = false;
    bool autoRemove_ = false;

    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0.f;
    float emitted_ = 0.f; // particles owed by the emission so far (fractional)
    int emittedCount_ = 0;
    std::mt19937 rng_{12345u};
};

} // namespace eng
