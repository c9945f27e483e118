#include "recording/played_recording.h"
