/*
 * Works out where each arrow key moves the focus from an element's button, as atomic numbers with
 * 0 for nowhere. Left and right walk the element's own row to the next filled column; up and down
 * walk its group through periods 1 to 7. Past the bottom of a group, and between the two series
 * rows and the main body, the move picks the button whose centre lies nearest across.
 */
#include "chart/chart_navigation.h"

#include "catalogue/element_catalogue.h"
#include "chart/chart_layout.h"

#include <cstdlib>
#include <limits>

namespace vantric {
namespace {

constexpr int kLastPeriod = 7;
constexpr int kLanthanideRow = 8;
constexpr int kActinideRow = 9;
constexpr int kGroups = 18;

// For a period button in column 4 this is 2880 + 975 / 2 = 3367 twips.
int centreOf(const Element &element) {
    const TwipRect rect = ChartLayout::buttonRect(element.chartRow, element.chartColumn);
    return rect.left + rect.width / 2;
}

int numberOf(const Element *element) {
    return element ? element->number : 0;
}

// The first element met from a place, one column or row at a time, within the rows first to last.
const Element *firstAlong(int row, int column, int rowStep, int columnStep, int lastRow) {
    for (row += rowStep, column += columnStep; row >= 1 && row <= lastRow && column >= 1 && column <= kGroups;
         row += rowStep, column += columnStep)
        if (const Element *found = ElementCatalogue::byPlace(row, column))
            return found;
    return nullptr;
}

// The lowest element of a group in the main body.
const Element *bottomOfGroup(int group) {
    for (int period = kLastPeriod; period >= 1; --period)
        if (const Element *found = ElementCatalogue::byPlace(period, group))
            return found;
    return nullptr;
}

// Of the buttons given by `candidate` for places 1 to `places`, the one whose centre stands nearest across to `centre`.
template <typename Candidate> const Element *nearestAcross(int centre, int places, Candidate candidate) {
    const Element *nearest = nullptr;
    int distance = std::numeric_limits<int>::max();
    for (int place = 1; place <= places; ++place) {
        const Element *element = candidate(place);
        // Strict comparison: on a tie the lower place wins.
        if (element && std::abs(centreOf(*element) - centre) < distance) {
            nearest = element;
            distance = std::abs(centreOf(*element) - centre);
        }
    }
    return nearest;
}

const Element *nearestInRow(int row, int centre) {
    return nearestAcross(centre, kGroups, [row](int column) { return ElementCatalogue::byPlace(row, column); });
}

} // namespace

ChartMoves chartMoves(const Element &element) {
    const int row = element.chartRow;
    const int column = element.chartColumn;
    const int centre = centreOf(element);
    ChartMoves moves;
    moves.left = numberOf(firstAlong(row, column, 0, -1, kActinideRow));
    moves.right = numberOf(firstAlong(row, column, 0, 1, kActinideRow));
    if (row <= kLastPeriod) {
        moves.up = numberOf(firstAlong(row, column, -1, 0, kLastPeriod));
        const Element *below = firstAlong(row, column, 1, 0, kLastPeriod);
        // Say the group's centre is 3367: lanthanide columns 1 and 2 centre at 3127 and 4087, so
        // column 1, 240 away, wins over column 2, 720 away.
        moves.down = numberOf(below ? below : nearestInRow(kLanthanideRow, centre));
    } else if (row == kLanthanideRow) {
        moves.up = numberOf(nearestAcross(centre, kGroups, bottomOfGroup));
        moves.down = numberOf(nearestInRow(kActinideRow, centre));
    } else {
        // The actinide row keeps down at 0.
        moves.up = numberOf(nearestInRow(kLanthanideRow, centre));
    }
    return moves;
}

} // namespace vantric
