// The read step alone: what each sentence says, without a receiver state. Absent (nullopt) is
// what the decoders leave unchanged; an empty field reads as what they write for it.
#include <gtest/gtest.h>

#include <ostream>

#include "nmea/sentences.h"

namespace skyvane {

// Printers, so that a failing case shows both values field by field.
namespace {

// Prints one optional field as name="value", or as name=absent when it holds nothing.
template <class T>
void show(std::ostream& os, const char* name, const std::optional<T>& v) {
    os << ' ' << name << '=';
    if (v) os << '"' << *v << '"';
    else os << "absent";
}

}  // namespace

// Google Test looks up PrintTo in the namespace of the printed type, so these overloads sit in
// skyvane and make a failed EXPECT_EQ print every field.
void PrintTo(const TimeField& t, std::ostream* os) {
    *os << "{text=\"" << t.text << "\" hour=" << t.hour << " minutes=\"" << t.minutes << "\" seconds=\""
        << t.seconds << "\"}";
}

// Lets an absent time print as absent rather than as raw bytes.
void PrintTo(const std::optional<TimeField>& t, std::ostream* os) {
    if (t) PrintTo(*t, os);
    else *os << "absent";
}

// Prints the time first, then every optional field by name, in the structure's order.
void PrintTo(const GgaSentence& g, std::ostream* os) {
    *os << "{time=";
    PrintTo(g.time, os);
    show(*os, "latitude", g.latitude);
    show(*os, "latHemisphere", g.latHemisphere);
    show(*os, "longitude", g.longitude);
    show(*os, "lonHemisphere", g.lonHemisphere);
    show(*os, "fixQuality", g.fixQuality);
    show(*os, "satsInUse", g.satsInUse);
    show(*os, "hdop", g.hdop);
    show(*os, "altitude", g.altitude);
    show(*os, "altitudeUnit", g.altitudeUnit);
    show(*os, "geoidSeparation", g.geoidSeparation);
    show(*os, "geoidUnit", g.geoidUnit);
    show(*os, "dgpsAge", g.dgpsAge);
    show(*os, "dgpsStation", g.dgpsStation);
    *os << '}';
}

// Prints the three VTG values, each of which may be absent.
void PrintTo(const VtgSentence& v, std::ostream* os) {
    *os << '{';
    show(*os, "course", v.course);
    show(*os, "knotsKmh", v.knotsKmh);
    show(*os, "kmh", v.kmh);
    *os << '}';
}

// Prints clock, the parsed time, next to time, its text as received.
void PrintTo(const RmcSentence& r, std::ostream* os) {
    *os << "{clock=";
    PrintTo(r.clock, os);
    show(*os, "time", r.time);
    show(*os, "date", r.date);
    show(*os, "latitude", r.latitude);
    show(*os, "latHemisphere", r.latHemisphere);
    show(*os, "longitude", r.longitude);
    show(*os, "lonHemisphere", r.lonHemisphere);
    show(*os, "knots", r.knots);
    show(*os, "course", r.course);
    *os << '}';
}

// GNS fields are plain strings, so all of them print quoted, in declaration order, with an empty
// field showing as "".
void PrintTo(const GnsSentence& g, std::ostream* os) {
    *os << '{';
    for (const std::string* t : {&g.time, &g.latitude, &g.latHemisphere, &g.longitude, &g.lonHemisphere, &g.modes,
                                 &g.satellites, &g.hdop, &g.altitude, &g.geoidSeparation, &g.dgpsAge, &g.dgpsStation})
        *os << '"' << *t << "\" ";
    *os << '}';
}

// Prints the talker's name or none, the signal, the count in view, and both entry lists: GPS
// entries by number, other systems' satellites by system letter and number.
void PrintTo(const GsvSentence& g, std::ostream* os) {
    *os << "{talker=" << (g.talker ? std::string(talkerOf(*g.talker)) : "none") << " signal=" << g.signal;
    show(*os, "inView", g.inView);
    *os << " gps=[";
    for (const GsvGpsEntry& e : g.gpsEntries) {
        *os << " {" << e.number;
        show(*os, "el", e.elevation);
        show(*os, "az", e.azimuth);
        show(*os, "snr", e.snr);
        // Marks an entry the decoder flagged as not tracked.
        if (e.untracked) *os << " untracked";
        *os << '}';
    }
    *os << " ] satellites=[";
    for (const GsvSatellite& s : g.satellites) {
        *os << " {" << letterOf(s.system) << s.number;
        show(*os, "el", s.elevation);
        show(*os, "az", s.azimuth);
        *os << " snr=" << s.snr << '}';
    }
    *os << " ]}";
}

void PrintTo(const GsaSentence& g, std::ostream* os) {
    *os << '{';
    show(*os, "fixType", g.fixType);
    *os << " system=" << (g.system ? letterOf(*g.system) : '-') << " talker=" << (g.talker ? letterOf(*g.talker) : '-')
        << " used=[";
    // Each used satellite prints as its system letter followed by its number.
    for (const GsaSatellite& u : g.used) *os << ' ' << letterOf(u.system) << u.number;
    *os << " ]}";
}

}  // namespace skyvane

using namespace skyvane;

namespace {

// A short name for std::nullopt, so the tables read absent where a field holds nothing.
constexpr auto absent = std::nullopt;

}  // namespace

// Hours, minutes and seconds stand at fixed positions, so a short time reads on into the
// next field.
TEST(SentenceRead, TimeField) {
    // The hour comes from the field's leading number, and minutes and seconds from fixed offsets
    // after the comma. For "$GPGGA,1,4807.038" the text is "1", the hour 1, the minutes "48" and
    // the seconds "07".
    struct Case {
        const char* legend;
        const char* sentence;
        std::optional<TimeField> time;
    } cases[] = {
        {"whole seconds", "$GPGGA,123519,4807.038,N", TimeField{"123519", 12, "35", "19"}},
        {"fractional seconds", "$GPRMC,073000.00,A", TimeField{"073000.00", 7, "30", "00"}},
        {"short time reads on", "$GPGGA,1,4807.038,N", TimeField{"1", 1, "48", "07"}},
        {"garbled hour", "$GPGGA,xx3519,", TimeField{"xx3519", 0, "35", "19"}},
        {"empty", "$GPGGA,,4807.038,N", absent},
        {"no comma ends it", "$GPGGA,1235", absent},
        {"nothing after the address", "$GPGGA", absent},
    };
    // A field that is empty, not ended by a comma or not there at all yields no time.
    for (const auto& c : cases) EXPECT_EQ(readTimeField(c.sentence), c.time) << c.legend;
}

TEST(SentenceRead, GGA) {
    // The time shared by most GGA rows.
    const TimeField t123519{"123519", 12, "35", "19"};
    struct Case {
        const char* legend;
        const char* sentence;
        // Fields in order: time, latitude and hemisphere, longitude and hemisphere, fix quality,
        // satellites in use, HDOP, altitude and unit, geoid separation and unit, DGPS age and
        // station.
        GgaSentence expected;
    } cases[] = {
        {"every field", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,3.2,0120*47",
         {t123519, "4807.038", "N", "01131.000", "E", 1, "08", 0.9, 545.4, "M", 46.9f, "M", "3.2", "0120"}},
        // Empty texts and letters are there and empty; the empty HDOP is absent, the empty
        // altitude and geoid separation read 0.
        {"a receiver's no-fix sentence", "$GPGGA,101500.00,,,,,0,00,,,M,,M,,*63",
         {TimeField{"101500.00", 10, "15", "00"}, "", "", "", "", 0, "00", absent, 0, "M", 0, "M", "", ""}},
        {"cut after the satellites", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9",
         {t123519, "4807.038", "N", "01131.000", "E", 1, "08", absent, absent, absent, absent, absent, absent,
          absent}},
        {"cut inside the latitude", "$GPGGA,123519,4807.0",
         {t123519, absent, absent, absent, absent, absent, absent, absent, absent, absent, absent, absent, absent,
          absent}},
        {"letters and the quality by their first character",
         "$GPGGA,123519,4807.038,North,01131.000,East,12,08,0.9,545.4,Metres,46.9,m,,*47",
         {t123519, "4807.038", "N", "01131.000", "E", 1, "08", 0.9, 545.4, "M", 46.9f, "m", "", ""}},
        {"numbers too large for their fields", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,1e999,1e999,M,1e300,M,,*47",
         {t123519, "4807.038", "N", "01131.000", "E", 1, "08", absent, absent, "M", absent, "M", "", ""}},
        {"garbage reads as its leading number", "$GPGGA,123519,x,N,y,E,q,z,1.5x,x,M,-3x,M,x,x*47",
         {t123519, "x", "N", "y", "E", 0, "z", 1.5, 0, "M", -3.0f, "M", "x", "x"}},
    };
    // A field not ended by a comma is absent, as in the rows cut short. A letter field or the
    // quality keeps only its first character, so "12" reads 1. Numbers read as their leading part
    // ("1.5x" gives 1.5, "x" gives 0) and are absent when they overflow; 1e300 overflows the geoid
    // separation's float.
    for (const auto& c : cases) EXPECT_EQ(readGGA(c.sentence), c.expected) << c.legend;
}

TEST(SentenceRead, VTG) {
    struct Case {
        const char* legend;
        const char* sentence;
        VtgSentence expected;
    } cases[] = {
        {"every field", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", {54.7f, 1.852 * 5.5, 10.2}},
        {"every field empty reads 0", "$GPVTG,,,,,,,,,N*30", {0.0f, 0.0, 0.0}},
        {"NMEA 2.3 mode after the unit", "$GPVTG,208.0,T,,M,43.2,N,80.0,K,A*0A", {208.0f, 1.852 * 43.2, 80.0}},
        {"cut inside the knots", "$GPVTG,054.7,T,034.4,M,005.5", {54.7f, absent, absent}},
        {"cut after the knots", "$GPVTG,054.7,T,034.4,M,005.5,N,010", {54.7f, 1.852 * 5.5, absent}},
        {"knots too large once converted", "$GPVTG,054.7,T,,M,1e308,N,1e999,K*48", {54.7f, absent, absent}},
        {"garbage reads 0", "$GPVTG,abc,T,,M,x,N,-,K*48", {0.0f, 0.0, 0.0}},
    };
    // An empty or garbled number reads 0, and a field without its closing comma is absent. 1e308
    // knots overflows only once multiplied by 1.852, so knotsKmh is absent there too.
    for (const auto& c : cases) EXPECT_EQ(readVTG(c.sentence), c.expected) << c.legend;
}

TEST(SentenceRead, RMC) {
    // The time shared by the RMC rows; clock holds the parsed time and time keeps the text.
    const TimeField t123519{"123519", 12, "35", "19"};
    struct Case {
        const char* legend;
        const char* sentence;
        RmcSentence expected;
    } cases[] = {
        {"every field", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
         {t123519, "123519", "230394", "4807.038", "N", "01131.000", "E", 22.4, 84.4f}},
        // The empty time is there for the track point, but gives the clock nothing.
        {"no-fix sentence", "$GPRMC,,V,,,,,,,,,,N*53", {absent, "", absent, "", "", "", "", 0, 0.0f}},
        {"garbled date", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,23O394,,*6A",
         {t123519, "123519", absent, "4807.038", "N", "01131.000", "E", 22.4, 84.4f}},
        {"date too long", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,2303945,,*6A",
         {t123519, "123519", absent, "4807.038", "N", "01131.000", "E", 22.4, 84.4f}},
        {"cut inside the date", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394",
         {t123519, "123519", absent, "4807.038", "N", "01131.000", "E", 22.4, 84.4f}},
        {"cut inside the speed", "$GPRMC,123519,A,4807.038,N,01131.000,E,022",
         {t123519, "123519", absent, "4807.038", "N", "01131.000", "E", absent, absent}},
        {"speed and course too large", "$GPRMC,123519,A,4807.038,N,01131.000,E,1e999,1e39,230394,,*6A",
         {t123519, "123519", "230394", "4807.038", "N", "01131.000", "E", absent, absent}},
    };
    // An empty time field is still there as "" but gives no clock. The date must be exactly six
    // digits, so a letter O or a seventh digit makes it absent. 1e39 overflows the float course.
    for (const auto& c : cases) EXPECT_EQ(readRMC(c.sentence), c.expected) << c.legend;
}

// GNS takes its fields as texts, a missing one as empty, as the GGA it stands for does.
TEST(SentenceRead, GNS) {
    struct Case {
        const char* legend;
        const char* sentence;
        GnsSentence expected;
    } cases[] = {
        {"every field", "$GNGNS,122310.2,3722.425671,N,12258.856215,W,DAAA,14,0.9,1005.543,6.5,1.0,0023,V*0E",
         {"122310.2", "3722.425671", "N", "12258.856215", "W", "DAAA", "14", "0.9", "1005.543", "6.5", "1.0", "0023"}},
        {"no fix", "$GNGNS,122310.20,,,,,NN,0,,,,,,V*00",
         {"122310.20", "", "", "", "", "NN", "0", "", "", "", "", ""}},
        {"cut short, the last field as far as it got", "$GNGNS,1223,37",
         {"1223", "37", "", "", "", "", "", "", "", "", "", ""}},
    };
    // Unlike GGA, a GNS field cut short keeps what arrived: "$GNGNS,1223,37" gives latitude "37".
    for (const auto& c : cases) EXPECT_EQ(readGNS(c.sentence), c.expected) << c.legend;
}

// The GPS entries are walked by position, the other systems' satellites field by field; a GP
// or GN sentence gives both walks its entries.
TEST(SentenceRead, GSV) {
    using E = GsvGpsEntry;
    using S = GsvSatellite;
    struct Case {
        const char* legend;
        const char* sentence;
        // The expected value: talker, signal, satellites in view, then the GPS entries and the
        // other systems' satellites.
        GsvSentence expected;
    } cases[] = {
        {"four GPS entries", "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,34*74",
         {Gnss::Gps, 0, 11, {E{3, 3, 111, 0}, E{4, 15, 270, 0}, E{6, 1, 10, 0}, E{13, 6, 292, 34}}, {}}},
        {"empty SNRs read 0", "$GPGSV,1,1,02,05,40,083,,07,17,308,*75",
         {Gnss::Gps, 0, 2, {E{5, 40, 83, 0}, E{7, 17, 308, 0}}, {}}},
        {"numbers without a row are read as given", "$GPGSV,1,1,03,44,40,083,46,x5,10,100,30, 16,17,308,41*75",
         {Gnss::Gps, 0, 3, {E{44, 40, 83, 46}, E{0, 10, 100, 30}, E{16, 17, 308, 41}}, {}}},
        {"NMEA 4.11 signal ID is no entry", "$GPGSV,1,1,02,05,40,083,46,07,17,308,41,1*6A",
         {Gnss::Gps, 1, 2, {E{5, 40, 83, 46}, E{7, 17, 308, 41}}, {}}},
        {"a wide SNR ends the walk", "$GPGSV,1,1,02,05,40,083,460,07,17,308,41*6A",
         {Gnss::Gps, 0, 2, {E{5, 40, 83, 460}}, {}}},
        {"cut inside an entry", "$GPGSV,1,1,02,05,40,083,46,07,17",
         {Gnss::Gps, 0, 2, {E{5, 40, 83, 46}, E{7, absent, absent, absent}}, {}}},
        {"an entry ending in its azimuth is not tracked", "$GPGSV,1,1,01,05,41,083*6F",
         {Gnss::Gps, 0, 1, {E{5, 41, absent, absent, true}}, {}}},
        {"the same, cut before the star", "$GPGSV,1,1,01,05,41,083",
         {Gnss::Gps, 0, 1, {E{5, 41, absent, absent}}, {}}},
        {"satellites in view not a number", "$GPGSV,1,1,x1,05,40,083,46*75",
         {Gnss::Gps, 0, absent, {E{5, 40, 83, 46}}, {}}},
        {"satellites in view beyond 16 bits", "$GPGSV,1,1,99999,05,40,083,46*75",
         {Gnss::Gps, 0, absent, {E{5, 40, 83, 46}}, {}}},
        {"GLONASS and QZSS in a GN sentence by number", "$GNGSV,1,1,03,65,40,083,46,193,10,100,30,44,5,6,7*75",
         {absent,
          0,
          3,
          {E{65, 40, 83, 46}, E{193, 10, 100, 30}, E{44, 5, 6, 7}},
          {S{Gnss::Glonass, 65, 40, 83, 46}, S{Gnss::Qzss, 193, 10, 100, 30}}}},
        {"another system's talker, with a signal ID", "$GAGSV,2,1,05,11,40,100,44,12,,,,A*7B",
         {Gnss::Galileo, 10, 5, {}, {S{Gnss::Galileo, 11, 40, 100, 44}, S{Gnss::Galileo, 12, absent, absent, 0}}}},
        {"another system's garbage", "$GLGSV,1,1,1000,0,1,2,3,70,x,,x,1000,1,2,3*75",
         {Gnss::Glonass, 0, absent, {}, {S{Gnss::Glonass, 70, absent, absent, 0}}}},
        {"another system's entry cut short", "$GBGSV,1,1,01,203,45",
         {Gnss::BeiDou, 0, 1, {}, {S{Gnss::BeiDou, 203, 45, absent, 0}}}},
    };
    // An entry number reads as its leading digits ("x5" gives 0, " 16" gives 16). A trailing
    // signal ID is no entry, and "A" reads as 10. An SNR wider than two digits ends the walk after
    // its entry. Only the entry ending in its azimuth before the star is flagged untracked. A
    // count in view that is garbled, or 99999, is absent. In a GN sentence only numbers the
    // decoder assigns to a system join the satellites list, here 65 as GLONASS and 193 as QZSS.
    for (const auto& c : cases) EXPECT_EQ(readGSV(c.sentence), c.expected) << c.legend;
}

TEST(SentenceRead, GSA) {
    using U = GsaSatellite;
    struct Case {
        const char* legend;
        const char* sentence;
        // The expected value: fix type, the system named by the ID, the talker's system, and the
        // satellites used.
        GsaSentence expected;
    } cases[] = {
        {"NMEA 4.11 system ID names the system", "$GNGSA,A,3,80,71,73,79,69,,,,,,,,1.83,1.09,1.47,2*0D",
         {"3", Gnss::Glonass, absent, {U{Gnss::Glonass, 80}, U{Gnss::Glonass, 71}, U{Gnss::Glonass, 73},
                                       U{Gnss::Glonass, 79}, U{Gnss::Glonass, 69}}}},
        {"GP without an ID goes by number", "$GPGSA,A,3,04,65,,194,40,,,,,,,,2.5,1.3,2.1*39",
         {"3", absent, Gnss::Gps, {U{Gnss::Gps, 4}, U{Gnss::Glonass, 65}, U{Gnss::Qzss, 194}, U{Gnss::Sbas, 40}}}},
        {"another system's talker names it", "$GAGSA,A,3,11,12,,,,,,,,,,,1.5,0.9,1.2*00",
         {"3", Gnss::Galileo, Gnss::Galileo, {U{Gnss::Galileo, 11}, U{Gnss::Galileo, 12}}}},
        {"an unknown ID names nothing", "$GNGSA,A,3,05,70,,,,,,,,,,,1.5,0.9,1.2,9*00",
         {"3", absent, absent, {U{Gnss::Gps, 5}, U{Gnss::Glonass, 70}}}},
        {"numbers out of range or garbled are skipped", "$GPGSA,A,3,0,1000,x,3.7,99,,,,,,,,1.5,0.9,1.2*00",
         {"3", absent, Gnss::Gps, {U{Gnss::Gps, 3}}}},
        {"a 13th satellite field is the PDOP", "$GPGSA,A,3,1,2,3,4,5,6,7,8,9,10,11,12,13,0.9,1.2*00",
         {"3", absent, Gnss::Gps,
          {U{Gnss::Gps, 1}, U{Gnss::Gps, 2}, U{Gnss::Gps, 3}, U{Gnss::Gps, 4}, U{Gnss::Gps, 5}, U{Gnss::Gps, 6},
           U{Gnss::Gps, 7}, U{Gnss::Gps, 8}, U{Gnss::Gps, 9}, U{Gnss::Gps, 10}, U{Gnss::Gps, 11}, U{Gnss::Gps, 12}}}},
        {"no fix", "$GPGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99*30", {"1", absent, Gnss::Gps, {}}},
        {"cut before the fix type says nothing", "$GPGSA,A", {absent, absent, absent, {}}},
    };
    // Without a system ID, numbers choose the system: 04 GPS, 65 GLONASS, 194 QZSS, 40 SBAS. Of 0,
    // 1000, x, 3.7 and 99 only a GPS 3 survives, and a thirteenth satellite field is read as the
    // PDOP, so at most twelve are listed.
    for (const auto& c : cases) EXPECT_EQ(readGSA(c.sentence), c.expected) << c.legend;
    // noFix holds for fix type 1, not for 3, and not when the sentence ends before any fix type.
    EXPECT_TRUE(readGSA("$GPGSA,A,1,,,*30").noFix());
    EXPECT_FALSE(readGSA("$GPGSA,A,3,,,*30").noFix());
    EXPECT_FALSE(readGSA("$GPGSA,A").noFix());
}
