#pragma once

// A salon tool: what it does to the hair while the finger is down. The scene holds one per tool and
// per dye colour, all over the one context, and hands each touch to the one selected.

#include <memory>

struct SalonContext;

class SalonTool {
public:
    // The context outlives every tool made over it.
    explicit SalonTool(SalonContext& salon) : m_salon(salon) {}
    virtual ~SalonTool() = default;
    SalonTool(const SalonTool&) = delete;
    SalonTool& operator=(const SalonTool&) = delete;

    // The finger came down with this tool selected, after any pick the touch made.
    virtual void begin() {}
    virtual void move() = 0;
    // The finger left; the scene has already silenced the salon and stopped the strands.
    virtual void lift() {}
    // The system took the touch away: it ends like a lift, or the tool's work would outlive the touch.
    virtual void cancel() { lift(); }

protected:
    SalonContext& m_salon;
};

[[nodiscard]] std::unique_ptr<SalonTool> makeComb(SalonContext& salon);
[[nodiscard]] std::unique_ptr<SalonTool> makeBlowDryer(SalonContext& salon);
[[nodiscard]] std::unique_ptr<SalonTool> makeScissors(SalonContext& salon);
[[nodiscard]] std::unique_ptr<SalonTool> makeHairOil(SalonContext& salon);
// The roller (kCurlyStyle) and the straightener (kStraightStyle): `style` is the one they leave.
[[nodiscard]] std::unique_ptr<SalonTool> makeCurler(SalonContext& salon, int style);
// The spray of dye `colour` (1 to 18).
[[nodiscard]] std::unique_ptr<SalonTool> makeDyeSpray(SalonContext& salon, int colour);
