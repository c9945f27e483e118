#pragma once
// The track as a GPX 1.1 file: one `trk` with a `trkseg` per segment and a `trkpt` per point,
// each with `ele` and `time` where the point has them. Coordinates to 1e-7 degree, times in UTC.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "nmea/track.h"

namespace skyvane {

void writeGpx(std::ostream& out, const Track& track, std::string_view creator);

// Through a temporary file in the same folder renamed into place, so that a failed write
// leaves any earlier file of that name as it was. False with error saying why.
bool writeGpxFile(const std::filesystem::path& path, const Track& track, std::string_view creator,
                  std::string& error);

}  // namespace skyvane
