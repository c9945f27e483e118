/*
 * Turns ReceiverState into label captions, takes the wording from the LanguageTable and writes
 * each caption through WindowControls::setCaption, without changing the state. Helpers in the
 * anonymous namespace build the buffer, altitude and DGPS captions for WriteLabelBlock.
 * WriteSilentLabels overwrites the speed and status captions with the no-value texts and then
 * reuses WriteLabelBlock, so the block shows whatever the state holds at that moment.
 */
#include "app/core/presenter.h"

#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "base/values.h"
#include "i18n/text_helpers.h"
#include "nmea/fix_timing.h"
#include "nmea/reception.h"
#include "seams/control_names.h"

namespace skyvane {

namespace {

std::string bufferCaption(const ReceiverState& rs, const LanguageTable& texts, const std::string& unchanged) {
    // The buffer's byte count is divided by 50 and rounded, so 1000 bytes give 20, shown as the
    // fill text followed by "20%". When RoundToInt16 yields no value, the caption that was passed
    // in is kept, and that is the label's current one.
    const auto percent = RoundToInt16(static_cast<double>(rs.RxBuffer.size()) / 50);
    if (!percent) return unchanged;
    return texts.text(TextRow::BufferFill) + SignedText(*percent) + "%";
}

std::string altitudeCaption(const ReceiverState& rs, const LanguageTable& texts) {
    return texts.text(TextRow::AltitudeLead) + Format0_0(rs.Altitude) + " " + toLowerCp1252(rs.AltitudeUnit) +
           " (GeoID " + Format0_0(rs.GeoidSeparation) + " " + toLowerCp1252(rs.GeoidUnit) + ")";
}

std::string dgpsCaption(const ReceiverState& rs, const LanguageTable& texts) {
    // FixQuality 2 is read as a DGPS fix and 1 as a plain fix, in line with how WriteFixLabels
    // picks its status texts.
    if (rs.FixQuality == 2) {
        std::string caption = FillPlaceholders(texts.text(TextRow::DgpsWithAge), rs.DgpsAge);
        // The station is appended only when its text starts with a number above zero.
        if (LeadingNumber(rs.DgpsStation) > 0) caption += texts.text(TextRow::DgpsStationLead) + rs.DgpsStation;
        return caption;
    }
    // A negative LastDgpsFixAt skips the lost-since text and falls through to the no-DGPS one.
    if (rs.FixQuality == 1 && rs.LastDgpsFixAt >= 0) {
        // Both are times of day; a midnight in between leaves the difference negative.
        double since = rs.CycleTime - rs.LastDgpsFixAt;
        // Removing the whole part wraps the difference into one day. For example, 0.0007 minus
        // 0.9997 is -0.999, whose floor is -1, which leaves 0.001.
        since -= std::floor(since);
        return texts.text(TextRow::DgpsLostSince) + FormatHhNnSs(since);
    }
    return texts.text(TextRow::NoDgps);
}

}  // namespace

void WriteClockLabel(const ReceiverState& rs, WindowControls& window) { window.setCaption(ctl::Uhrzeit, rs.ClockText); }

void WriteOdometerLabel(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::Kilometer, Format0_000(rs.Odometer) + " " + texts.text(TextRow::OdometerUnit));
}

void WriteFixLabels(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    if (HasFix(rs)) {
        window.setCaption(ctl::GPS_Status, texts.text(rs.FixQuality == 1 ? TextRow::GpsFix : TextRow::DgpsFix));
        // The fix arrived TimeToFix after FixWaitStart, so the time since the fix is measured from
        // that sum and not from the start of the wait.
        const double sinceFix = rs.CycleTime - (rs.FixWaitStart + rs.TimeToFix);
        window.setCaption(ctl::GPS_FIX, FillPlaceholders(texts.text(TextRow::FixSince), FormatHhNnSs(sinceFix),
                                                         FormatNSs(rs.TimeToFix)));
        return;
    }
    window.setCaption(ctl::GPS_Status, texts.text(TextRow::NoFix));
    const double wait = rs.CycleTime - rs.FixWaitStart;
    // When SatsShown has a leading number of zero, the waiting text switches to the satellite
    // search.
    const bool noSatellite = LeadingNumber(rs.SatsShown) == 0;
    const TextRow waiting = noSatellite ? TextRow::SearchingSatellites : TextRow::WaitingForFix;
    window.setCaption(ctl::GPS_FIX, FillPlaceholders(texts.text(waiting), FormatNSs(wait)));
}

void WriteLabelBlock(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::GPS_Satelliten, FillPlaceholders(texts.text(TextRow::Satellites), rs.SatsShown,
                                                            PlainText(rs.SatsInView), rs.SatsInUse));

    window.setCaption(ctl::Buffer, bufferCaption(rs, texts, window.caption(ctl::Buffer)));

    window.setCaption(ctl::GPS_Empfang,
                      texts.text(TextRow::Reception) + SignedText(rs.Hdop) + texts.text(receptionRatingRow(rs.Hdop)));

    window.setCaption(ctl::GPS_Hoehe, altitudeCaption(rs, texts));

    // Age and station come with GGA only, and the station lives for one pass: rewritten after
    // any other sentence, the label would drop the station and jump in width every second.
    if (rs.FixQuality == 2 && !rs.GgaSeen) return;
    window.setCaption(ctl::GPS_DGPS, dgpsCaption(rs, texts));
}

void WriteSpeedLabels(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::Geschwindigkeit, SignedText(rs.Speed) + " " + texts.text(TextRow::SpeedUnit));
    window.setCaption(ctl::Geschwindigkeit2, PlainText(rs.Speed));
}

void WriteSilentLabels(const ReceiverState& rs, WindowControls& window, const LanguageTable& texts) {
    window.setCaption(ctl::Geschwindigkeit, texts.text(TextRow::NoValue));
    window.setCaption(ctl::Geschwindigkeit2, texts.text(TextRow::NoValue));
    window.setCaption(ctl::GPS_Status, texts.text(TextRow::NoFix));
    WriteLabelBlock(rs, window, texts);
}

}  // namespace skyvane
