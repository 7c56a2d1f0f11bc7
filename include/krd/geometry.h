// geometry.h: polygon clipping of roof areas.
#pragma once

#include <krd/geometry/CPolygonClipper_Path.h>
