#pragma once

#include <QImage>
#include <QStringList>

// How many pixels of two pictures differ; all of them when their sizes do.
int differingPixels(const QImage &a, const QImage &b);

// Pixels of the chart's client area that show how its decoration is stacked, as a person would check them
// by eye. Each function returns what it found wrong (empty when all is well) and counts what it looked at.

// The chart as shown: buttons, banner and status bar over the bands, headers, legends and lines.
QStringList chartStackingFaults(const QImage &clientArea, int &samplesChecked);

// The bands, headers, legends and lines alone, with every child control hidden: their order among themselves.
QStringList backdropStackingFaults(const QImage &clientArea, int &samplesChecked);
