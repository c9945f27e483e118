/*
 * Reads a cell's text as a number by passing it to LeadingNumber.
 */
#include "settings/settings_table.h"

#include "base/values.h"

namespace skyvane {

double SettingsTable::number(int row, int column) const {
    return LeadingNumber(at(row, column));
}

}  // namespace skyvane
