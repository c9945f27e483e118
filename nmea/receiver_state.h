#pragma once
// `ReceiverState` and `SatelliteTable`: the one record through which the acquisition cycle,
// the decoders, the labels and the instruments share data. Texts are Windows-1252 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nmea/talkers.h"

namespace skyvane {

struct SatelliteRow {
    double Elevation = 0;
    double Azimuth = 0;
    double Snr = 0;
    int InView = 0;
    int SeenStamp = 0;
    // Named by the latest GSA of its system as used in the fix.
    bool Used = false;
    // The NMEA 4.11 signal whose SNR the row holds (0: the GSV named none). A satellite heard
    // on two signals keeps the stronger one.
    int SnrSignal = 0;
    bool operator==(const SatelliteRow&) const = default;
};

// Rows 1 to 36; other satellite numbers have no row.
struct SatelliteTable {
    static constexpr int First = 1;
    static constexpr int Last = 36;
    std::array<SatelliteRow, Last + 1> rows{};  // index 0 unused

    static bool hasRow(long long prn) { return prn >= First && prn <= Last; }
    SatelliteRow& operator[](int prn) { return rows[static_cast<std::size_t>(prn)]; }
    const SatelliteRow& operator[](int prn) const { return rows[static_cast<std::size_t>(prn)]; }
    bool operator==(const SatelliteTable&) const = default;
};

// Satellites of the other systems (GLONASS, Galileo, BeiDou, QZSS, NavIC), by system and by
// the number the receiver sent. Bounded, so that a line of noise cannot grow it without end.
struct GnssSatellite {
    Gnss System = Gnss::Gps;
    int Number = 0;
    SatelliteRow Row;
    bool operator==(const GnssSatellite&) const = default;
};

struct OtherSatelliteTable {
    static constexpr std::size_t MaxRows = 256;
    std::vector<GnssSatellite> rows;

    GnssSatellite* find(Gnss system, int number);
    // The row of that satellite, made when there is none yet; nullptr when the table is full.
    GnssSatellite* findOrAdd(Gnss system, int number);
    bool operator==(const OtherSatelliteTable&) const = default;
};

// How far the link set-up got, and whether a decoding pass is running. A failed set-up keeps
// the stage it failed in.
enum class LinkStage : int {
    Idle = 0,          // nothing under way; a set-up that got this far succeeded
    NoPortOpened = 1,  // the port is being opened; stays so when the set-up opened none
    Searched = 2,      // right after the port search
    SetUp = 3,         // the set-up has started: reading the driver's port
    TmcSetUp = 4,      // the TMC station table is being put into its start state
    PassRunning = 10,  // a decoding pass is running and may serve events
};

// What a redraw from the stored state asks for: after the start-up or a restyled label, the
// labels and the instruments; after a layout change, the instruments alone.
enum class Redraw : std::uint8_t { None = 0, LabelsAndInstruments = 1, InstrumentsOnly = 2 };

struct ReceiverState {
    // Acquisition control and cycle bookkeeping.
    bool AcquisitionRunning = false;
    bool Paused = false;
    Redraw RedrawRequest = Redraw::None;
    LinkStage LinkPhase = LinkStage::Idle;
    std::uint8_t PortNumber = 0;
    std::string RxBuffer;
    std::string PendingNotices;
    std::uint32_t NoticeShownAt = 0;
    std::uint32_t LastSentenceAt = 0;
    std::uint32_t PrevSentenceAt = 0;
    int WatchCount = 0;
    int StaleCount = 0;
    // What the pass decoded: a GGA, a speed (VTG or RMC), a GSV; and whether the speed labels
    // were ever written since the link was opened.
    bool GgaSeen = false;
    bool SpeedSeen = false;
    bool GsvSeen = false;
    bool LabelsShown = false;
    int LastDrawnSpeed = 0;
    bool TmcSeenThisPass = false;

    // Time (days as fractions).
    std::string ClockText;
    float UtcOffsetHours = 0;
    double FixWaitStart = 0;
    double CycleTime = 0;
    double TimeToFix = 0;
    // CycleTime of the latest pass with a DGPS fix; -1 when none since the fix was last lost.
    double LastDgpsFixAt = -1;

    // The time field of the latest GGA as received ("hhmmss.ss"; empty when it had none), and
    // that of the GGA the altitude profile last took a sample of.
    std::string GgaTime;
    std::string ProfileSampleTime;
    // The time field of the latest GGA or RMC as received, and the date of the latest RMC
    // ("ddmmyy"; kept until an RMC brings another) with that RMC's time: the UTC time of a
    // track point.
    std::string PositionTime;
    std::string UtcDate;
    std::string UtcDateTime;

    // Position.
    std::string LatText, LatHemisphere, LonText, LonHemisphere;
    std::string PrevLatText, PrevLonText;
    bool PrevPosValid = false;
    double LatDeg = 0;
    double LonDeg = 0;

    // Fix, satellites and quality.
    double FixQuality = 0;
    std::string SatsInUse;
    std::int16_t SatsInView = 0;
    std::string SatsShown;  // a copy of SatsInUse before any GSV, else the count as text
    double Hdop = 0;
    std::string DgpsAge;

    // Altitude, speed, course, distance.
    double Altitude = 0;
    std::string AltitudeUnit;
    float GeoidSeparation = 0;
    std::string GeoidUnit;
    double AltitudeSmoothed = 0;
    std::int16_t Speed = 0;
    double VtgSpeedKmh = 0;
    float Course = 0;
    double SpeedMax = 0;
    double SpeedMean = 0;
    int SpeedSamples = 0;
    double Odometer = 0;

    // Values of one pass, created empty at its start.
    std::string DgpsStation;
    std::uint32_t ReceptionColour = 0;  // red + 256 * green + 65536 * blue
    int NeedleSpeed = 0;

    SatelliteTable Satellites;
    OtherSatelliteTable OtherSatellites;
    // GSV sentences of each system other than GPS, counted as WatchCount counts GPS's: each
    // system ages its satellites by its own sentences.
    std::array<int, kGnssCount> SystemWatch{};
    // Satellites in view as the latest GSV of each system announced them (GPS's included);
    // SatsInView is their sum once another system has spoken.
    std::array<int, kGnssCount> SystemInView{};

    // Program start: everything empty, zero or false.
    void resetForProgramStart() { *this = ReceiverState{}; }
    // The link was opened (also at the end of a failed set-up).
    void resetForLinkOpened(std::uint32_t nowMs);
    // The user pressed Start (before the set-up begins).
    void resetForStart();
    // The seventh silent tick: the fix is gone.
    void resetForSilence();
    // With it, what the receiver said of its reception: the HDOP as before any data (rated
    // poor), no DGPS, no satellites in view.
    void resetReceptionForSilence();
    // The start of every decoding pass.
    void resetPassValues();

    bool operator==(const ReceiverState&) const = default;
};

}  // namespace skyvane
