#include "settings/settings_table.h"

#include "nmea/values.h"

namespace skyvane {

double SettingsTable::number(int row, int column) const {
    return LeadingNumber(at(row, column));
}

}  // namespace skyvane
