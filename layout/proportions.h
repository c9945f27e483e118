#pragma once
// The proportions of every label and instrument box to the window's present inner size, taken
// into the `ProportionTable` at start-up (the first part of `INILaden`).
#include "seams/control_properties.h"
#include "layout/proportion_table.h"

namespace skyvane {

// Whether a control keeps a layout row and stored settings: every label, and every picture
// box whose Tag is not "X".
bool takesPart(const ControlProperties& window, std::string_view control);

// Columns 1 to 7 for each taking part, in the row of its TabIndex. Each cell is computed on its
// own: a measure of 0 (no division), a missing property or a row outside the table leaves
// only that cell as it was.
void takeProportions(const ControlProperties& window, ProportionTable& table);

}  // namespace skyvane
