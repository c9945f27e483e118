#pragma once
// The satellite systems and the NMEA talkers that speak for them. A receiver that tracks
// several systems sends its positions with the combined talker GN and its satellites with the
// talker of each system (GP, GL, GA, GB or BD, GQ or QZ, GI); older ones name everything GP.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace skyvane {

enum class Gnss : std::uint8_t { Gps, Glonass, Galileo, BeiDou, Qzss, NavIC, Sbas };
inline constexpr std::size_t kGnssCount = 7;

// The talkers a sentence start may carry: "$" followed by one of them.
inline constexpr std::array<std::string_view, 9> kSatelliteTalkers = {"GP", "GN", "GL", "GA", "GB",
                                                                      "BD", "GQ", "QZ", "GI"};

bool isSatelliteTalker(std::string_view talker);

// Does a sentence start at the 1-based position p ("$" and a satellite-system talker)?
bool sentenceStartsAt(std::string_view text, int p);
// The first sentence start at or after the 1-based position from; 0 when there is none.
int findSentenceStart(std::string_view text, int from);

// The system a talker speaks for; nullopt for GN (combined) and unknown talkers.
std::optional<Gnss> systemOfTalker(std::string_view talker);
// The system of a satellite number in GP or GN sentences: 1-32 GPS, 33-64 and 120-158 SBAS,
// 65-96 GLONASS, 193-202 QZSS; nullopt for other numbers.
std::optional<Gnss> systemOfNumber(long long number);
// The NMEA 4.10 system ID (1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC).
std::optional<Gnss> systemOfId(long long id);

// The system's own talker ("GP", "GL", "GA", "GB", "GQ", "GI"; SBAS satellites come as "GP").
std::string_view talkerOf(Gnss system);
// The letter a sky view puts before a satellite's number: G R E C J I S.
char letterOf(Gnss system);

}  // namespace skyvane
