#pragma once
// The compass on `Anzeige_Kompass`: a fixed north-up rose with ticks every 15 and 45 degrees,
// a thin cross, the eight direction letters ("O" is east), an arrow-shaped white needle in the
// direction of travel and a white hub.
//
// Rose angles are degrees from the x axis (east), turning clockwise on the screen, so -90 is
// north. The course is degrees from north, clockwise.
#include <array>
#include <optional>
#include <string>

#include "i18n/language_table.h"
#include "instruments/drawing_surface.h"
#include "nmea/receiver_state.h"

namespace skyvane {

// One drawing's geometry in the box's twips.
struct CompassGeometry {
    double cx = 0, cy = 0;  // centre, integer parts of the half sizes
    double t = 0;           // tick length base: cx / 7, for vertical distances too
    double g = 0;           // font size * 22
    double h = 0;           // g / 3: hub radius and half the needle base

    // The point at margin d from the box edge at rose angle a (degrees).
    SurfacePoint rosePoint(double d, double aDeg) const;
    // The inner end of a cross line, 150 twips outside the hub.
    SurfacePoint crossStart(double aDeg) const;
    // Top-left corner of a letter's text, centred on its anchor.
    SurfacePoint letterAnchor(double aDeg, double textWidth, double textHeight) const;
    SurfacePoint needleTip(double courseDeg) const;
    // Where the five needle lines start, in drawing order; all end at the tip.
    std::array<SurfacePoint, 5> needleStarts(double courseDeg) const;
};

CompassGeometry compassGeometry(double widthTwips, double heightTwips, double fontPoints);

// Base line width w0 = round(cx / 1000), half to even: 0 for a box narrower than 1000 twips.
std::optional<int> compassTickWidth(double cx);
// 1 + integer part of (h / 28).
std::optional<int> compassNeedleWidth(double h);

// The letters of the main ticks from north round, with whether each is bold.
struct CompassLetter {
    const char* text;
    bool bold;
};
extern const std::array<CompassLetter, 8> CompassLetters;

// The texts of the eight letters from north round.
using CompassLetterTexts = std::array<std::string, 8>;
// The language file's compass letters (`TextRow::CompassLetters`), north round; a missing row
// keeps its designed letter.
CompassLetterTexts compassLetterTexts(const LanguageTable& texts);
CompassLetterTexts designedCompassLetters();

// The decoding pass draws the compass on a redraw request or while moving with a speed seen
// in this pass; at a standstill the last course stays.
bool compassDue(const ReceiverState& rs);

// Draws the rose with the needle at the course; the rose is the same for the same box and
// letters, so a surface may keep it.
void paintCompass(DrawingSurface& box, double courseDeg, const CompassLetterTexts& letters = designedCompassLetters());

}  // namespace skyvane
