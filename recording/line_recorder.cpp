#include "recording/line_recorder.h"
