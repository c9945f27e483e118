#pragma once
// A small texts table for the label tests, so that they do not follow the shipped wording.
// Each text says which row it stands for.
#include "i18n/language_table.h"
#include "base/values.h"

namespace skyvane::test {

inline LanguageTable LabelTexts() {
    LanguageTable t;
    auto text = [&t](int row, const char* s) { t.cells[static_cast<std::size_t>(row)][TextColumn] = s; };
    text(9, "kmh");
    text(12, "North");
    text(14, "South");
    text(16, "East");
    text(18, "West");
    text(30, "GPS fix");
    text(31, "DGPS fix");
    text(32, "no fix");
    text(33, "fix since #1 after #2");
    text(36, "searching #1");
    text(37, "waiting #1");
    text(39, "km");
    text(40, "sats #1/#2/#3");
    text(42, "buf");
    text(43, "hdop");
    text(45, " poor");
    text(46, " good");
    text(47, " fair");
    text(48, " none");
    text(50, "alt ");
    text(51, "DGPS age #1");
    text(53, " station ");
    text(54, "DGPS lost ");
    text(55, "no DGPS");
    return t;
}

// Shows numbers with another decimal separator for the life of the guard.
class DecimalSeparator {
public:
    explicit DecimalSeparator(char separator) : saved_(decimalSeparator()) { setDecimalSeparator(separator); }
    ~DecimalSeparator() { setDecimalSeparator(saved_); }
    DecimalSeparator(const DecimalSeparator&) = delete;
    DecimalSeparator& operator=(const DecimalSeparator&) = delete;

private:
    char saved_;
};

}  // namespace skyvane::test
