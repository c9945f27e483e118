#pragma once
// `Anzeigen`: the drawn displays and the position text, each drawing against the
// drawing-surface seam.
#include "instruments/altitude_profile.h"
#include "instruments/compass.h"
#include "instruments/drawing_surface.h"
#include "instruments/position_text.h"
#include "instruments/signal_bar.h"
#include "instruments/sky_view.h"
#include "instruments/speedometer.h"
