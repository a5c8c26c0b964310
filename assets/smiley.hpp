// The shape of the game's icon, a yellow smiley, in units of the icon's side (0 ... 1).
// The window icon and every desktop icon are drawn from these numbers and nothing else.
#pragma once

namespace platterun::smiley {

struct TColour {
    unsigned char R, G, B;
};

inline constexpr TColour Face{255, 214, 0};
inline constexpr TColour Ink{0, 0, 0};

// The disc, with a black ring inside its edge.
inline constexpr double CentreX = 0.5;
inline constexpr double CentreY = 0.5;
inline constexpr double Radius = 0.47;
inline constexpr double OutlineWidth = 0.07;

// Two upright oval eyes, mirrored about the centre line.
inline constexpr double EyeOffsetX = 0.125;
inline constexpr double EyeY = 0.37;
inline constexpr double EyeRadiusX = 0.065;
inline constexpr double EyeRadiusY = 0.12;

// The smile: an arc of a circle around the face's centre, with round ends.
inline constexpr double SmileRadius = 0.27;
inline constexpr double SmileWidth = 0.075;
inline constexpr double SmileFromDegrees = 25.0;
inline constexpr double SmileToDegrees = 155.0;

} // namespace platterun::smiley
