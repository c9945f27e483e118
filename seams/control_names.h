#pragma once
// The window's controls by their design names, each spelled once here, so that a misspelt
// name fails to compile instead of reaching a control that is not there. The identifiers keep
// the design spelling; the window seams take them as std::string_view.
#include <string_view>

namespace skyvane::ctl {

// The window itself, whose properties are reached like a control's.
inline constexpr std::string_view GPSWindow = "GPSWindow";

// Instrument boxes.
inline constexpr std::string_view Anzeige_Tacho = "Anzeige_Tacho";
inline constexpr std::string_view Anzeige_Kompass = "Anzeige_Kompass";
inline constexpr std::string_view Anzeige_Sats = "Anzeige_Sats";
inline constexpr std::string_view Anzeige_Hoehe = "Anzeige_Hoehe";
inline constexpr std::string_view Anzeige_Empfang = "Anzeige_Empfang";

// Labels.
inline constexpr std::string_view GPS_Daten = "GPS_Daten";
inline constexpr std::string_view RDS_Info = "RDS_Info";
inline constexpr std::string_view GPS_Status = "GPS_Status";
inline constexpr std::string_view Geschwindigkeit = "Geschwindigkeit";
inline constexpr std::string_view Geschwindigkeit2 = "Geschwindigkeit2";
inline constexpr std::string_view Uhrzeit = "Uhrzeit";
inline constexpr std::string_view Kilometer = "Kilometer";
inline constexpr std::string_view Hoehenwerte = "Hoehenwerte";
inline constexpr std::string_view GPS_FIX = "GPS_FIX";
inline constexpr std::string_view GPS_Empfang = "GPS_Empfang";
inline constexpr std::string_view GPS_DGPS = "GPS_DGPS";
inline constexpr std::string_view GPS_Hoehe = "GPS_Hoehe";
inline constexpr std::string_view GPS_Satelliten = "GPS_Satelliten";
inline constexpr std::string_view GPS_Bgrad = "GPS_Bgrad";
inline constexpr std::string_view GPS_Lgrad = "GPS_Lgrad";
inline constexpr std::string_view Buffer = "Buffer";

// Menu control arrays, indexed with gaps, and the format menu that only pops up.
inline constexpr std::string_view Menu = "Menu";
inline constexpr std::string_view MOber = "MOber";
inline constexpr std::string_view MExtra = "MExtra";
inline constexpr std::string_view Minfo = "Minfo";
inline constexpr std::string_view MTMaus = "MTMaus";
inline constexpr std::string_view MFormat = "MFormat";

}  // namespace skyvane::ctl
