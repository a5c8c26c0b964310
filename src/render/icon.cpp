#include "render/icon.hpp"

#include <cmath>
#include <numbers>

#include "smiley.hpp"

namespace platterun {

namespace {

using namespace smiley;

// Samples per pixel on each axis: enough for smooth edges at 16 px without blurring the ink.
constexpr int Supersampling = 5;
// Up to this size a pixel is all ink or all face, so that eyes and smile stay crisp; a pixel
// counts as ink once this share of its painted samples is ink. Only the disc's rim is smoothed.
constexpr int CrispIconSize = 24;
constexpr double CrispInkShare = 0.4;

enum class TPaint { None, Face, Ink };

double Square(double v) {
    return v * v;
}

TPaint PaintAt(double x, double y) {
    const double dx = x - CentreX;
    const double dy = y - CentreY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > Radius) {
        return TPaint::None;
    }
    if (distance > Radius - OutlineWidth) {
        return TPaint::Ink;
    }
    for (const double eyeX : {CentreX - EyeOffsetX, CentreX + EyeOffsetX}) {
        if (Square((x - eyeX) / EyeRadiusX) + Square((y - EyeY) / EyeRadiusY) <= 1.0) {
            return TPaint::Ink;
        }
    }
    // Distance to the smile's arc: to the arc itself within its angles, else to its nearer end.
    const double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    double toArc = 0;
    if (angle >= SmileFromDegrees && angle <= SmileToDegrees) {
        toArc = std::abs(distance - SmileRadius);
    } else {
        toArc = 1.0;
        for (const double end : {SmileFromDegrees, SmileToDegrees}) {
            const double radians = end * std::numbers::pi / 180.0;
            const double ex = CentreX + SmileRadius * std::cos(radians);
            const double ey = CentreY + SmileRadius * std::sin(radians);
            toArc = std::min(toArc, std::sqrt(Square(x - ex) + Square(y - ey)));
        }
    }
    return toArc <= SmileWidth / 2 ? TPaint::Ink : TPaint::Face;
}

} // namespace

TIcon DrawIcon(int size) {
    TIcon icon{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 0)};
    constexpr int Samples = Supersampling * Supersampling;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int face = 0;
            int ink = 0;
            for (int sy = 0; sy < Supersampling; ++sy) {
                for (int sx = 0; sx < Supersampling; ++sx) {
                    const double x = (px + (sx + 0.5) / Supersampling) / size;
                    const double y = (py + (sy + 0.5) / Supersampling) / size;
                    const TPaint paint = PaintAt(x, y);
                    face += paint == TPaint::Face ? 1 : 0;
                    ink += paint == TPaint::Ink ? 1 : 0;
                }
            }
            const int covered = face + ink;
            if (covered == 0) {
                continue;
            }
            if (size <= CrispIconSize) {
                const bool inked = ink >= CrispInkShare * covered;
                ink = inked ? covered : 0;
                face = inked ? 0 : covered;
            }
            // Colour is the mean of the painted samples; alpha is how much of the pixel they cover.
            const auto channel = [&](unsigned char f, unsigned char i) {
                return static_cast<std::uint32_t>((face * f + ink * i + covered / 2) / covered);
            };
            const auto alpha = static_cast<std::uint32_t>((covered * 255 + Samples / 2) / Samples);
            icon.Argb[static_cast<std::size_t>(py * size + px)] =
                (alpha << 24U) | (channel(Face.R, Ink.R) << 16U) | (channel(Face.G, Ink.G) << 8U) |
                channel(Face.B, Ink.B);
        }
    }
    return icon;
}

} // namespace platterun
