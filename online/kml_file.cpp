/*
 * Assembles the KML text line by line. The position enters as point-decimal coordinates, and the
 * description and name come from the language table filled with the current values. Both are made
 * XML-safe and converted from Windows-1252 to UTF-8 to match the declaration. WriteKmlFile writes
 * that text byte for byte.
 */
#include "online/kml_file.h"

#include <cmath>
#include <fstream>

#include "base/cp1252.h"
#include "i18n/text_helpers.h"
#include "online/coordinates.h"

namespace skyvane {
namespace {

// Whole metres, halves to the even neighbour (the default rounding mode).
std::string wholeMetres(double altitude) {
    // A NaN or infinite altitude leaves its placeholder empty.
    if (!std::isfinite(altitude)) return {};
    return std::to_string(static_cast<long long>(std::nearbyint(altitude)));
}

// The name goes into an element: "&", "<" and ">" of a language text must not end it early.
std::string escapeElementText(std::string_view text) {
    // Quotes and apostrophes stay as they are; element text, unlike an attribute value, does not
    // need them escaped.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// The description goes into a CDATA section, which only "]]>" can end.
std::string keepInsideCdata(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    // "a]]>b" becomes "a]]]]><![CDATA[>b": the section closes after "]]" and a new one starts with
    // ">", which a reader joins back to "a]]>b".
    for (std::size_t at; (at = text.find("]]>", from)) != std::string_view::npos; from = at + 3) {
        out.append(text.substr(from, at - from));
        out += "]]]]><![CDATA[>";
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string KmlFilePath(const std::string& programFolder) { return programFolder + "/Skyvane.kml"; }

std::string KmlDocument(const KmlValues& values, const LanguageTable& texts, std::string_view logoHost) {
    // Both texts use "." whatever the locale is; the coordinates element below puts longitude
    // first, as KML requires.
    const std::string lat = CoordinateText(values.LatDeg);
    const std::string lon = CoordinateText(values.LonDeg);
    // The order matters. Placeholders are filled first, so the inserted values get the same CDATA
    // guard, and the UTF-8 conversion comes last, after the ASCII-only escapes. #1 to #4 are the
    // speed, altitude, date and time; #5 stays empty.
    const std::string desc = cp1252ToUtf8(keepInsideCdata(ExpandLineBreaks(
        FillPlaceholders(texts.text(TextRow::KmlDescription), std::to_string(values.Speed),
                         wholeMetres(values.AltitudeSmoothed), values.date, values.time, ""))));
    const std::string name = cp1252ToUtf8(escapeElementText(FillPlaceholders(texts.text(TextRow::KmlName))));

    const std::string lines[] = {
        R"(<?xml version="1.0" encoding="utf-8"?>)",
        R"(<kml xmlns="http://earth.google.com/kml/2.0">)",
        "<Document>",
        " <visibility>1</visibility>",
        "      <ScreenOverlay>",
        "         <name>Skyvane Logo</name>",
        "          <Icon>",
        "            <href>" + std::string(logoHost) + "/bilder/globemark.gif</href>",
        "          </Icon>",
        R"(         <overlayXY x="0.1" y="0.8" xunits="fraction" yunits="fraction" />)",
        R"(         <screenXY x="0.05" y="0.95" xunits="fraction" yunits="fraction" />)",
        R"(         <size x="0" y="0" xunits="fraction" yunits="fraction" />)",
        "     </ScreenOverlay>",
        R"(     <LookAt longitude=")" + lon + R"(" latitude=")" + lat +
            R"(" range="1000" tilt="54" heading="-35" />)",
        "     <Placemark>",
        "       <description><![CDATA[" + desc + "]]></description>",
        "       <name>" + name + "</name>",
        "       <visibility>1</visibility>",
        "       <Style>",
        "         <IconStyle>",
        "           <Icon>",
        "             <href>root://icons/palette-4.png</href>",
        "             <y>192</y>",
        "             <x>224</x>",
        "             <w>32</w>",
        "             <h>32</h>",
        "           </Icon>",
        "         </IconStyle>",
        "       </Style>",
        "       <Point>",
        "         <extrude>1</extrude>",
        "         <altitudeMode>relativeToGround</altitudeMode>",
        "         <coordinates>" + lon + "," + lat + ",2</coordinates>",
        "       </Point>",
        "     </Placemark>",
        "</Document>",
        "</kml>",
    };
    // Keeps the line count stated in the header true when lines are added or removed.
    static_assert(std::size(lines) == 37);
    std::string document;
    for (const std::string& line : lines) document += line + "\r\n";
    return document;
}

bool WriteKmlFile(const std::string& path, const KmlValues& values, const LanguageTable& texts,
                  std::string_view logoHost) {
    // Returns before opening the file, so a previous file stays unchanged while there is no
    // position.
    if (values.LatDeg == 0 || values.LonDeg == 0) return false;
    const std::string document = KmlDocument(values, texts, logoHost);
    // Binary mode writes the CR LF endings unchanged; trunc drops any older, longer content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(document.data(), static_cast<std::streamsize>(document.size()));
    // Closing flushes the stream, so a failed final write shows in fail().
    out.close();
    return !out.fail();
}

}  // namespace skyvane
