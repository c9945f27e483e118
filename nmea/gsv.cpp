// GSV, satellites in view:
//
//   $GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74
//          8 10 12 |  |  |   |
//                  P  el az  SNR (up to the next comma, or to "*" for the last entry)
//   satellites in view: 12..C-1 with C = comma from 12; then up to 11 entries of four fields.
// An SNR field wider than two characters, or no comma after it, marks the last entry.
// Numbers are read with LeadingNumber (" 16" and "5x" are satellites 16 and 5).
//
// That walk fills the GPS table from GP and GN sentences. The satellites of the other systems
// (the talker's own, or by number range in a GP or GN sentence) are read field by field into
// their own table. NMEA 4.11 adds a signal ID after the last entry; a satellite heard on two
// signals keeps the stronger SNR.
#include <algorithm>
#include <array>

#include "base/text.h"
#include "base/values.h"
#include "nmea/decoders.h"
#include "nmea/fields.h"
#include "nmea/sentences.h"

namespace skyvane {

namespace {

// The NMEA 4.11 signal ID: one field left over after the header and the four-field entries.
int signalIdOf(const std::vector<std::string_view>& f) {
    if (f.size() < 5 || (f.size() - 4) % 4 != 1) return 0;
    const std::string_view id = f.back();
    if (id.size() != 1) return 0;
    const int digit = hexDigitValue(id[0]);
    return digit > 0 ? digit : 0;
}

// A new SNR for a row: the same signal (or none) always replaces it; another signal only when
// it is at least as strong.
void storeSnr(SatelliteRow& row, double snr, int signal) {
    if (signal == 0 || row.SnrSignal == 0 || row.SnrSignal == signal || snr >= row.Snr) {
        row.Snr = snr;
        row.SnrSignal = signal;
    }
}

// The designed walk over the GPS table, by position: the satellites in view and the entries.
void readGpsTable(std::string_view s, GsvSentence& g) {
    int c = commaFrom(s, 12);
    if (auto field = chars(s, 12, c - 1))
        if (auto n = NumberOf(*field))
            if (auto r = RoundToInt16(*n)) g.inView = *r;

    for (int entry = 0; entry < 11; ++entry) {
        // Without a further comma the sentence has no more entries. (Walking on would start
        // again at the sentence header and read it as entries.)
        int c2 = commaFrom(s, c + 1);
        if (c2 == 0) break;
        GsvGpsEntry& e = g.gpsEntries.emplace_back();
        if (auto p = chars(s, c + 1, c2 - 1))
            if (auto r = RoundToInt16(LeadingNumber(*p))) e.number = *r;

        c = c2;
        c2 = commaFrom(s, c + 1);
        if (c2 == 0) break;  // a truncated entry: keep what it had
        assignIf(e.elevation, chars(s, c + 1, c2 - 1), LeadingNumber);

        c = c2;
        c2 = commaFrom(s, c + 1);
        if (c2 == 0) {
            // No signal field before the "*": the azimuth stays, and the signal reads as the
            // walk reads it (from the "$" up to the "*", no number), so 0: not tracked.
            if (findFrom(s, '*', 1) > 0) e.untracked = true;
            break;
        }
        assignIf(e.azimuth, chars(s, c + 1, c2 - 1), LeadingNumber);

        c = c2;
        c2 = commaFrom(s, c + 1);
        const bool last = c2 == 0 || c2 - 3 > c;
        if (last) c2 = findFrom(s, '*', c + 1);
        assignIf(e.snr, chars(s, c + 1, c2 - 1), LeadingNumber);
        c = c2;
        if (last) break;
    }
}

// The entries of other systems, field by field. talkerSystem is the talker's own system, or
// nullopt for GP and GN, whose entries go by number range.
void readOtherSystems(const std::vector<std::string_view>& f, std::optional<Gnss> talkerSystem, GsvSentence& g) {
    // A field left over after the four-field entries is the signal ID, not a satellite.
    const std::size_t end = f.size() >= 5 && (f.size() - 4) % 4 == 1 ? f.size() - 1 : f.size();
    for (std::size_t at = 4; at < end; at += 4) {
        const auto n = NumberOf(f[at]);
        if (!n || *n < 1 || *n > 999) continue;
        const int number = static_cast<int>(*n);
        std::optional<Gnss> system = talkerSystem;
        if (!system) {
            system = systemOfNumber(number);
            if (system != Gnss::Glonass && system != Gnss::Qzss) continue;  // GPS has its table; SBAS is not shown
        }
        const auto field = [&](std::size_t k) { return at + k < end ? f[at + k] : std::string_view(); };
        const auto snr = NumberOf(field(3));
        g.satellites.push_back({*system, number, NumberOf(field(1)), NumberOf(field(2)), snr ? *snr : 0});
    }

    if (talkerSystem)
        if (const auto announced = NumberOf(f.size() > 3 ? f[3] : std::string_view()))
            if (*announced >= 0 && *announced <= 999) g.inView = static_cast<int>(*announced);
}

// Ages the GPS table by one GSV sentence: a satellite drops out when seven GSV sentences in a
// row did not name it.
void ageGpsTable(ReceiverState& rs) {
    rs.WatchCount += 1;
    if (rs.WatchCount > 6) rs.WatchCount = 0;
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn)
        if (rs.Satellites[prn].SeenStamp == rs.WatchCount) {
            rs.Satellites[prn].InView = 0;
            rs.Satellites[prn].SnrSignal = 0;
        }
}

void applyGpsTable(const GsvSentence& g, ReceiverState& rs) {
    ageGpsTable(rs);
    if (g.inView) {
        rs.SatsInView = static_cast<std::int16_t>(*g.inView);
        rs.SystemInView[static_cast<std::size_t>(Gnss::Gps)] = *g.inView;
    }
    for (const GsvGpsEntry& e : g.gpsEntries) {
        if (!SatelliteTable::hasRow(e.number)) continue;  // no row to keep it in
        SatelliteRow& row = rs.Satellites[e.number];
        row.InView = 1;
        row.SeenStamp = rs.WatchCount;
        if (e.elevation) row.Elevation = *e.elevation;
        if (e.azimuth) row.Azimuth = *e.azimuth;
        if (e.untracked) row.Snr = 0;
        else if (e.snr) storeSnr(row, *e.snr, g.signal);
    }
}

// Ages a system's satellites by one of its GSV sentences.
void ageSystem(ReceiverState& rs, Gnss system) {
    int& watch = rs.SystemWatch[static_cast<std::size_t>(system)];
    watch += 1;
    if (watch > 6) watch = 0;
    for (GnssSatellite& s : rs.OtherSatellites.rows)
        if (s.System == system && s.Row.SeenStamp == watch) {
            s.Row.InView = 0;
            s.Row.SnrSignal = 0;
        }
}

void applyOtherSystems(const GsvSentence& g, ReceiverState& rs) {
    // The talker of another system, or nullopt for GP, GN and unknown talkers.
    const std::optional<Gnss> talkerSystem = g.fillsGpsTable() ? std::nullopt : g.talker;

    // Each system named ages its satellites once per sentence.
    std::array<bool, kGnssCount> named{};
    if (talkerSystem) named[static_cast<std::size_t>(*talkerSystem)] = true;
    for (const GsvSatellite& sat : g.satellites) named[static_cast<std::size_t>(sat.system)] = true;
    for (std::size_t k = 0; k < kGnssCount; ++k)
        if (named[k]) ageSystem(rs, static_cast<Gnss>(k));

    if (talkerSystem && g.inView) rs.SystemInView[static_cast<std::size_t>(*talkerSystem)] = *g.inView;

    for (const GsvSatellite& sat : g.satellites) {
        GnssSatellite* s = rs.OtherSatellites.findOrAdd(sat.system, sat.number);
        if (s == nullptr) continue;
        SatelliteRow& row = s->Row;
        row.InView = 1;
        row.SeenStamp = rs.SystemWatch[static_cast<std::size_t>(sat.system)];
        if (sat.elevation) row.Elevation = *sat.elevation;
        if (sat.azimuth) row.Azimuth = *sat.azimuth;
        storeSnr(row, sat.snr, g.signal);
    }
}

}  // namespace

GsvSentence readGSV(std::string_view s) {
    GsvSentence g;
    const std::vector<std::string_view> f = sentenceFields(s);
    g.signal = signalIdOf(f);
    g.talker = systemOfTalker(s.size() >= 3 ? s.substr(1, 2) : std::string_view());
    if (g.fillsGpsTable()) {
        readGpsTable(s, g);
        readOtherSystems(f, std::nullopt, g);
    } else {
        readOtherSystems(f, g.talker, g);
    }
    return g;
}

void applyGSV(const GsvSentence& g, ReceiverState& rs) {
    rs.GsvSeen = true;
    if (g.fillsGpsTable()) applyGpsTable(g, rs);
    applyOtherSystems(g, rs);

    // Once another system has spoken, the satellites in view are the sum of every system's.
    int others = 0;
    for (std::size_t k = 1; k < kGnssCount; ++k) others += rs.SystemInView[k];
    if (others > 0) {
        const int total = std::min(rs.SystemInView[0] + others, 32767);
        rs.SatsInView = static_cast<std::int16_t>(total);
    }
}

void DecodeGSV(std::string_view s, ReceiverState& rs) { applyGSV(readGSV(s), rs); }

void CountSatellitesShown(ReceiverState& rs) {
    if (!rs.GsvSeen) {
        rs.SatsShown = rs.SatsInUse;
        return;
    }
    int count = 0;
    for (int prn = SatelliteTable::First; prn <= SatelliteTable::Last; ++prn)
        if (rs.Satellites[prn].InView == 1 && rs.Satellites[prn].Snr > 0) ++count;
    for (const GnssSatellite& s : rs.OtherSatellites.rows)
        if (s.Row.InView == 1 && s.Row.Snr > 0) ++count;
    rs.SatsShown = PlainText(count);
}

}  // namespace skyvane
