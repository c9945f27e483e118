#include "recording/line_port.h"
