#include "recording/gpx_file.h"
