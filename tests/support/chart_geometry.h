#pragma once

#include <QRect>

// Where the chart's client area stands on a screen of any size, in logical pixels, as every test expects it.
inline constexpr QRect kChartClientArea(4, 30, 1144, 453);
