#pragma once
// The FM receiver's records on the serial line, between the NMEA sentences: ten characters from
// "?" to "?" (or the short form "?F<c>?"), and the bytes that tell the receiver to stop.
#include <functional>
#include <string>

namespace skyvane {

// Cuts every whole record out of the receive buffer, front to back, and hands each on while
// the buffer left behind is shorter than 2500 characters (a buffer that long is a backlog the
// records of which are stale). A short form comes on as "?  F<c>    ?". A long buffer with
// stray "?" and no whole record is cut short so it cannot clog. Returns how many were cut.
int CutFmRecords(std::string& rx, const std::function<void(const std::string& record)>& handOn);

// Sent when the port is closed after the receiver spoke.
inline const std::string kTmcStopCommand = "\xFF\x53\x78\x78\x53";

}  // namespace skyvane
