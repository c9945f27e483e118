#include "instruments/signal_bar.h"

#include <cmath>

#include "base/values.h"

namespace skyvane {

double signalBarTop(double heightTwips, double hdop) {
    if (!(hdop >= 1.5)) return 0;
    const double limit = std::nearbyint(heightTwips / 10 * 9);
    const double top = std::nearbyint(heightTwips * (hdop - 1) / 10);
    // A huge HDOP must still show the shortest bar, never wrap round to the full one.
    if (!std::isfinite(top) || top > heightTwips / 10 * 9) return std::isfinite(limit) ? limit : 0;
    return top;
}

std::string satelliteCountText(const std::string& satsInUse) {
    const auto first = satsInUse.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto count = NumberOf(std::string_view(satsInUse).substr(first));
    if (!count) return {};
    std::string text = SignedText(*count);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

bool signalBarDue(const ReceiverState& rs) { return rs.Hdop > 0; }

void paintSignalBar(DrawingSurface& box, double hdop, const std::string& satsInUse, Colour receptionColour) {
    const double w = box.width();
    const double h = box.height();

    // 1. Bar top.
    const double top = signalBarTop(h, hdop);
    // 2. Background.
    box.clear();
    // 3. The bar, standing on the bottom edge.
    box.filledRectangle(0, h, w, top, receptionColour);
    // 4. The satellite count, its lower edge at nine tenths of the height.
    const std::string text = satelliteCountText(satsInUse);
    if (text.empty()) return;
    box.setCurrentX(w / 2 - box.textWidth(text) / 2);
    box.setCurrentY(h / 10 * 9 - box.textHeight(text));
    box.print(text);
}

}  // namespace skyvane
