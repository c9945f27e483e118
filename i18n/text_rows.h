#pragma once
// Every row of the language file that the program reads, by section, named for what it is for.
// Callers take their texts by these names (`texts.text(TextRow::NoFix)`); the shipped files
// and the README's table are checked against this list, so a row is added here or nowhere.
// A family of rows (the compass letters, the programme types) is named by its first row;
// `familyRow` reaches the others.
#include <algorithm>
#include <vector>

#include "seams/menu_commands.h"

namespace skyvane {

// Each menu array's items take the Menu_Caption rows from its first row on, by index.
inline constexpr int kMenuFirstRow = 0;
inline constexpr int kMOberFirstRow = 60;
inline constexpr int kMExtraFirstRow = 160;
inline constexpr int kMinfoFirstRow = 170;
inline constexpr int kMTMausFirstRow = 190;

// [Menu_Caption]: the loader puts each onto its menu item; the rows read again later are the
// ones whose item changes its caption (Start and Stop, Pause and Continue, the recordings).
enum class MenuCaptionRow : int {
    Start = kMenuFirstRow + cmd::Menu::StartStop,
    Pause = kMenuFirstRow + cmd::Menu::PauseContinue,
    Stop = kMenuFirstRow + cmd::Menu::StopCaption,
    Continue = kMenuFirstRow + cmd::Menu::ContinueCaption,
    SurfaceMenu = kMenuFirstRow + cmd::Menu::SurfaceMenu,
    ToolsMenu = kMenuFirstRow + cmd::Menu::ToolsMenu,
    InfoMenu = kMenuFirstRow + cmd::Menu::InfoMenu,
    End = kMenuFirstRow + cmd::Menu::End,
    SurfaceLocked = kMOberFirstRow + cmd::MOber::Locked,
    ResetLayout = kMOberFirstRow + cmd::MOber::Reset,
    Kml = kMExtraFirstRow + cmd::MExtra::Kml,
    Map = kMExtraFirstRow + cmd::MExtra::Map,
    Record = kMExtraFirstRow + cmd::MExtra::Record,
    Play = kMExtraFirstRow + cmd::MExtra::Play,
    PlaySpeed = kMExtraFirstRow + cmd::MExtra::PlaySpeed,  // #1 the factor
    SaveTrack = kMExtraFirstRow + cmd::MExtra::SaveTrack,
    Homepage = kMinfoFirstRow + cmd::Minfo::Homepage,
    InfoSeparator = kMinfoFirstRow + cmd::Minfo::InfoSeparator,  // "-"
    Info = kMinfoFirstRow + cmd::Minfo::Info,
    UpdateSeparator = kMinfoFirstRow + cmd::Minfo::UpdateSeparator,  // "-"
    Update = kMinfoFirstRow + cmd::Minfo::Update,
    Font = kMTMausFirstRow + cmd::MTMaus::Font,
    FontColour = kMTMausFirstRow + cmd::MTMaus::FontColour,
    BackColour = kMTMausFirstRow + cmd::MTMaus::BackColour,
    Transparent = kMTMausFirstRow + cmd::MTMaus::Transparent,
};

// [Text]: the labels, the window caption, the KML file and what a screen reader reads.
enum class TextRow : int {
    NoValue = 2,       // "---" while a value is unknown
    SpeedCaption = 8,  // in the shipped files, but no label takes it
    SpeedUnit = 9,
    AltitudeValues = 10,  // the profile's caption: #1 maximum, #2 minimum, #3 mean
    NoAltitudeYet = 11,
    North = 12,  // the hemispheres after the position's degrees
    South = 14,
    East = 16,
    West = 18,
    PositionCaption = 22,  // in the shipped files, but no label takes it
    TryingSettings = 23,   // the data log's line naming the port settings tried
    GpsFix = 30,
    DgpsFix = 31,
    NoFix = 32,
    FixSince = 33,             // #1 time since the fix, #2 time to fix
    SearchingSatellites = 36,  // #1 the time waited
    WaitingForFix = 37,        // #1 the time waited
    OdometerCaption = 38,      // in the shipped files, but no label takes it
    OdometerUnit = 39,
    Satellites = 40,  // #1 heard, #2 in view, #3 used
    BufferFill = 42,
    Reception = 43,
    ReceptionPoor = 45,  // the ratings follow the HDOP number, each with its leading blank
    ReceptionGood = 46,
    ReceptionFair = 47,
    ReceptionNone = 48,
    AltitudeLead = 50,
    DgpsWithAge = 51,  // #1 the correction's age
    DgpsStationLead = 53,
    DgpsLostSince = 54,
    NoDgps = 55,
    Searching = 70,       // appended to the window caption while the port search runs
    SirfChipset = 71,     // appended to the window caption after the SiRF tail was seen
    NotAvailable = 72,    // the data log's line for a port that failed
    KmlDescription = 95,  // #1 speed, #2 altitude, #3 date, #4 time
    KmlName = 96,
    CompassLetters = 100,            // 8 rows, north round; optional
    InstrumentNames = 110,           // 6 rows, in the order of `Described`; optional
    SpeedDescription = 120,          // #1 speed, #2 mean, #3 maximum; optional like all descriptions
    CourseDescription = 121,         // #1 degrees, #2 direction word
    SkyDescription = 122,            // #1 in view, #2 used, #3 strongest
    AltitudeDescription = 123,       // #1 altitude
    AltitudeRangeDescription = 124,  // #1 altitude, #2 minimum, #3 maximum
    ReceptionDescription = 125,      // #1 HDOP, #2 rating
    SkyBySystemDescription = 126,    // #1 to #3 as row 122, #4 the count per system
    PlayingSuffix = 127,             // the title bar while a recording plays: #1 file, #2 speed
    RecordingSuffix = 128,           // the title bar while recording: #1 file
    DirectionWords = 130,            // 8 rows, north round, for the course description; optional
};

// [Messages]: the data log's notices, the message boxes and the RDS line.
enum class MessageRow : int {
    NoDataRetrying = 0,
    NoDataPortClosed = 6,
    NoDataPortAlreadyClosed = 7,
    ReopeningPort = 8,
    Ready = 9,
    DriverPortUnreadable = 27,
    StartedWaitingForData = 36,
    PausedPressF3 = 37,
    NoDataTitle = 103,
    NoDataText = 104,
    SirfBinaryTitle = 105,
    SirfBinaryText = 106,
    NoReceiverTitle = 107,
    NoReceiverText = 108,
    PortErrorTitle = 109,
    PortErrorText = 110,  // #1 the port
    NoPositionTitle = 112,
    NoPositionText = 113,
    ResetLayoutTitle = 116,
    ResetLayoutQuestion = 117,
    TmcSearchHeading = 134,     // #1 MHz, #2 round, #3 slot
    RdsHeadingWaiting = 135,    // #1 name, #2 MHz, #3 "A", #4 slot
    RdsHeadingReceiving = 136,  // likewise
    SixScansNotice = 138,
    UnknownHost = 140,     // #1 the host, #2 the settings file holding "UpdateServer"
    NoAnswer = 141,        // #1 the host
    HttpError = 142,       // #1 the host, #2 the HTTP status
    UnusableAnswer = 143,  // #1 the host
    CannotOpenTitle = 144,
    CannotOpenText = 145,  // #1 address or path, #2 reason
    RecordingStoppedTitle = 146,
    RecordingStoppedText = 147,  // #1 file, #2 reason
    RecordingEnded = 148,        // #1 file
    CannotPlayTitle = 149,
    CannotPlayText = 150,  // #1 file, #2 reason
    TrackNotSavedTitle = 151,
    TrackNotSavedText = 152,  // #1 file, #2 reason
    NoTrackTitle = 153,
    NoTrackText = 154,
    ProgrammeTypes = 169,  // 32 rows, the RDS programme types 0 to 31
};

// [Buttons].
enum class ButtonRow : int {
    Close = 4,  // the info dialog's
};

// How many rows a name stands for: 1, or the size of its family; 0 for a number that names no
// row. The switches list every name, so that the compiler (-Wswitch) names one left out.
constexpr int rowCount(MenuCaptionRow row) {
    switch (row) {
        case MenuCaptionRow::Start:
        case MenuCaptionRow::Pause:
        case MenuCaptionRow::Stop:
        case MenuCaptionRow::Continue:
        case MenuCaptionRow::SurfaceMenu:
        case MenuCaptionRow::ToolsMenu:
        case MenuCaptionRow::InfoMenu:
        case MenuCaptionRow::End:
        case MenuCaptionRow::SurfaceLocked:
        case MenuCaptionRow::ResetLayout:
        case MenuCaptionRow::Kml:
        case MenuCaptionRow::Map:
        case MenuCaptionRow::Record:
        case MenuCaptionRow::Play:
        case MenuCaptionRow::PlaySpeed:
        case MenuCaptionRow::SaveTrack:
        case MenuCaptionRow::Homepage:
        case MenuCaptionRow::InfoSeparator:
        case MenuCaptionRow::Info:
        case MenuCaptionRow::UpdateSeparator:
        case MenuCaptionRow::Update:
        case MenuCaptionRow::Font:
        case MenuCaptionRow::FontColour:
        case MenuCaptionRow::BackColour:
        case MenuCaptionRow::Transparent: return 1;
    }
    return 0;
}

constexpr int rowCount(TextRow row) {
    switch (row) {
        case TextRow::CompassLetters:
        case TextRow::DirectionWords: return 8;
        case TextRow::InstrumentNames: return 6;
        case TextRow::NoValue:
        case TextRow::SpeedCaption:
        case TextRow::SpeedUnit:
        case TextRow::AltitudeValues:
        case TextRow::NoAltitudeYet:
        case TextRow::North:
        case TextRow::South:
        case TextRow::East:
        case TextRow::West:
        case TextRow::PositionCaption:
        case TextRow::TryingSettings:
        case TextRow::GpsFix:
        case TextRow::DgpsFix:
        case TextRow::NoFix:
        case TextRow::FixSince:
        case TextRow::SearchingSatellites:
        case TextRow::WaitingForFix:
        case TextRow::OdometerCaption:
        case TextRow::OdometerUnit:
        case TextRow::Satellites:
        case TextRow::BufferFill:
        case TextRow::Reception:
        case TextRow::ReceptionPoor:
        case TextRow::ReceptionGood:
        case TextRow::ReceptionFair:
        case TextRow::ReceptionNone:
        case TextRow::AltitudeLead:
        case TextRow::DgpsWithAge:
        case TextRow::DgpsStationLead:
        case TextRow::DgpsLostSince:
        case TextRow::NoDgps:
        case TextRow::Searching:
        case TextRow::SirfChipset:
        case TextRow::NotAvailable:
        case TextRow::KmlDescription:
        case TextRow::KmlName:
        case TextRow::SpeedDescription:
        case TextRow::CourseDescription:
        case TextRow::SkyDescription:
        case TextRow::AltitudeDescription:
        case TextRow::AltitudeRangeDescription:
        case TextRow::ReceptionDescription:
        case TextRow::SkyBySystemDescription:
        case TextRow::PlayingSuffix:
        case TextRow::RecordingSuffix: return 1;
    }
    return 0;
}

constexpr int rowCount(MessageRow row) {
    switch (row) {
        case MessageRow::ProgrammeTypes: return 32;
        case MessageRow::NoDataRetrying:
        case MessageRow::NoDataPortClosed:
        case MessageRow::NoDataPortAlreadyClosed:
        case MessageRow::ReopeningPort:
        case MessageRow::Ready:
        case MessageRow::DriverPortUnreadable:
        case MessageRow::StartedWaitingForData:
        case MessageRow::PausedPressF3:
        case MessageRow::NoDataTitle:
        case MessageRow::NoDataText:
        case MessageRow::SirfBinaryTitle:
        case MessageRow::SirfBinaryText:
        case MessageRow::NoReceiverTitle:
        case MessageRow::NoReceiverText:
        case MessageRow::PortErrorTitle:
        case MessageRow::PortErrorText:
        case MessageRow::NoPositionTitle:
        case MessageRow::NoPositionText:
        case MessageRow::ResetLayoutTitle:
        case MessageRow::ResetLayoutQuestion:
        case MessageRow::TmcSearchHeading:
        case MessageRow::RdsHeadingWaiting:
        case MessageRow::RdsHeadingReceiving:
        case MessageRow::SixScansNotice:
        case MessageRow::UnknownHost:
        case MessageRow::NoAnswer:
        case MessageRow::HttpError:
        case MessageRow::UnusableAnswer:
        case MessageRow::CannotOpenTitle:
        case MessageRow::CannotOpenText:
        case MessageRow::RecordingStoppedTitle:
        case MessageRow::RecordingStoppedText:
        case MessageRow::RecordingEnded:
        case MessageRow::CannotPlayTitle:
        case MessageRow::CannotPlayText:
        case MessageRow::TrackNotSavedTitle:
        case MessageRow::TrackNotSavedText:
        case MessageRow::NoTrackTitle:
        case MessageRow::NoTrackText: return 1;
    }
    return 0;
}

constexpr int rowCount(ButtonRow row) {
    switch (row) {
        case ButtonRow::Close: return 1;
    }
    return 0;
}

// The row `index` places after the first of a family.
template <typename Row>
constexpr Row familyRow(Row first, int index) {
    return static_cast<Row>(static_cast<int>(first) + index);
}

// Every row a section's names stand for, ascending; a row two names claim comes twice.
template <typename Row>
std::vector<int> catalogueRows() {
    // Beyond every section's table, so that a row that could never be read still shows.
    constexpr int kSearched = 256;
    std::vector<int> found;
    for (int row = 0; row < kSearched; ++row)
        for (int k = 0; k < rowCount(static_cast<Row>(row)); ++k) found.push_back(row + k);
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace skyvane
