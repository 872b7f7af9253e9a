/*
 * Holds the 112 element records as one compile-time table and answers lookups by atomic number and
 * by chart place, along with the few texts and colours that differ from what a record gives
 * directly. byNumber relies on the rows being in number order with no gaps, and byPlace relies on
 * a second table, built from the first, that maps each row and column to a record. Static asserts
 * prove both layouts when the file compiles, so a bad edit to the rows stops the build instead of
 * misplacing an element. The text helpers start from bareName, and buttonCaption, sheetTitle and
 * badgeTextColour each swap in a fixed result for a few atomic numbers.
 */
#include "catalogue/element_catalogue.h"

#include <array>
#include <cstddef>

namespace vantric {

namespace {

using enum ElementCategory;

// With kFirstNumber 1 and kLastNumber 112 this is 112, the exact length of kElements. A surplus
// row is a compile error, and a missing one leaves a default record with number 0, which
// inNumberOrder rejects.
constexpr int kElementCount = ElementCatalogue::kLastNumber - ElementCatalogue::kFirstNumber + 1;

// Rows 1 to 7 are the periods (column = group, 1 to 18); row 8 holds the lanthanides and row 9 the
// actinides, their column counting 1 to 15 from the left.
constexpr int kChartRows = 9;
// PlaceIndex adds one to both counts so that 1-based chart coordinates index it directly, leaving
// row 0 and column 0 unused.
constexpr int kChartColumns = 18;

// One row per element, by atomic number. Names are ASCII and every text is exactly what the sheet shows;
// discoverer texts are kept short enough for the sheet's two-line box (one line for 1 and 11 to 17).
constexpr std::array<Element, kElementCount> kElements{{
    {1, "H", "Hydrogen", "1.00794", "Henry Cavendish", "Great Britain", "1766", "", AlkaliMetal, 1, 1},
    {2, "He", "Helium", "4.00260", "William Ramsay, Per Teodor Cleve, Abraham Langlet", "Great Britain, Sweden", "1895",
     "", NobleGas, 1, 18},
    {3, "Li", "Lithium", "6.941", "Johan August Arfwedson", "Sweden", "1817", "", AlkaliMetal, 2, 1},
    {4, "Be", "Beryllium", "9.0128", "Friedrich Wohler, Antoine Bussy", "Germany, France", "1828", "",
     AlkalineEarthMetal, 2, 2},
    {5, "B", "Boron", "10.81", "Humphry Davy, Joseph Gay-Lussac, Louis Thenard", "Great Britain, France", "1808", "",
     NonMetal, 2, 13},
    {6, "C", "Carbon", "12.011", "Unknown", "Unknown", "Ancient", "", NonMetal, 2, 14},
    {7, "N", "Nitrogen", "14.0067", "Daniel Rutherford", "Great Britain", "1772", "", NonMetal, 2, 15},
    {8, "O", "Oxygen", "15.9994", "Joseph Priestley, Carl Wilhelm Scheele", "Great Britain, Sweden", "1774", "",
     NonMetal, 2, 16},
    {9, "F", "Fluorine", "18.9984", "Henri Moissan", "France", "1886", "", NonMetal, 2, 17},
    {10, "Ne", "Neon", "20.179", "William Ramsay, Morris Travers", "Great Britain", "1898", "", NobleGas, 2, 18},
    {11, "Na", "Sodium", "22.9898", "Humphry Davy", "Great Britain", "1807", "", AlkaliMetal, 3, 1},
    {12, "Mg", "Magnesium", "24.305", "Humphry Davy", "Great Britain", "1808", "", AlkalineEarthMetal, 3, 2},
    {13, "Al", "Aluminium", "26.9815", "Hans Christian Oersted", "Denmark", "1825", "", OtherMetal, 3, 13},
    {14, "Si", "Silicon", "28.0855", "Jons Jacob Berzelius", "Sweden", "1823", "", NonMetal, 3, 14},
    {15, "P", "Phosphorous", "30.9738", "Hennig Brand", "Germany", "1669", "", NonMetal, 3, 15},
    {16, "S", "Sulphur", "32.06", "Unknown", "Unknown", "Ancient", "", NonMetal, 3, 16},
    {17, "Cl", "Chlorine", "35.453", "Carl Wilhelm Scheele", "Sweden", "1774", "", NonMetal, 3, 17},
    {18, "Ar", "Argon", "39.948", "Lord Rayleigh, William Ramsay", "Britain", "1894", "", NobleGas, 3, 18},
    {19, "K", "Potassium", "39.0983", "Humphry Davy", "Britain", "1807", "", AlkaliMetal, 4, 1},
    {20, "Ca", "Calcium", "40.08", "Humphry Davy", "Britain", "1808", "", AlkalineEarthMetal, 4, 2},
    {21, "Sc", "Scandium", "44.9559", "Lars Fredrik Nilson", "Sweden", "1879", "", TransitionMetal, 4, 3},
    {22, "Ti", "Titanium", "47.88", "William Gregor", "Britain", "1791", "", TransitionMetal, 4, 4},
    {23, "V", "Vanadium", "50.9415", "Nils Gabriel Sefstrom", "Denmark", "1830", "", TransitionMetal, 4, 5},
    {24, "Cr", "Chromium", "51.996", "Louis Nicolas Vauquelin", "France", "1797", "", TransitionMetal, 4, 6},
    {25, "Mn", "Manganese", "54.9380", "Johan Gottlieb Gahn, Carl Wilhelm Scheele", "Sweden", "1774", "",
     TransitionMetal, 4, 7},
    {26, "Fe", "Iron", "55.847", "Unknown", "Unknown", "Ancient", "", TransitionMetal, 4, 8},
    {27, "Co", "Cobalt", "58.9332", "Georg Brandt", "Sweden", "1730s", "", TransitionMetal, 4, 9},
    {28, "Ni", "Nickel", "58.69", "Axel Fredrik Cronstedt", "Sweden", "1751", "", TransitionMetal, 4, 10},
    {29, "Cu", "Copper", "63.546", "Unknown", "Unknown", "Ancient", "", TransitionMetal, 4, 11},
    {30, "Zn", "Zinc", "65.39", "Andreas Sigismund Marggraf", "Germany", "1746", "", TransitionMetal, 4, 12},
    {31, "Ga", "Gallium", "69.72", "Paul-Emile Lecoq de Boisbaudran", "France", "1875", "", OtherMetal, 4, 13},
    {32, "Ge", "Germanium", "72.59", "Clemens Winkler", "Germany", "1886", "", OtherMetal, 4, 14},
    {33, "As", "Arsenic", "74.9216", "Albertus Magnus", "Germany", "circa 1250", "", NonMetal, 4, 15},
    {34, "Se", "Selenium", "78.96", "Jons Jacob Berzelius", "Sweden", "1817", "", NonMetal, 4, 16},
    {35, "Br", "Bromine", "79.904", "Carl Jacob Lowig, Antoine Jerome Balard", "Germany, France", "1826", "", NonMetal,
     4, 17},
    {36, "Kr", "Krypton", "83.80", "William Ramsay, Morris Travers", "Great Britain", "1898", "", NobleGas, 4, 18},
    {37, "Rb", "Rubidium", "85.4678", "Robert Bunsen, Gustav Kirchhoff", "Germany", "1861", "", AlkaliMetal, 5, 1},
    {38, "Sr", "Strontium", "87.62", "Adair Crawford, William Cruickshank", "Great Britain", "1790", "",
     AlkalineEarthMetal, 5, 2},
    {39, "Y", "Yttrium", "88.9059", "Johan Gadolin", "Finland", "1794", "", TransitionMetal, 5, 3},
    {40, "Zr", "Zirconium", "91.224", "Martin Heinrich Klaproth", "Germany", "1789", "", TransitionMetal, 5, 4},
    {41, "Nb", "Niobium", "92.9064", "Charles Hatchett", "Great Britain", "1801", "", TransitionMetal, 5, 5},
    {42, "Mo", "Molybdenum", "95.94", "Carl Wilhelm Scheele", "Sweden", "1778", "", TransitionMetal, 5, 6},
    {43, "Tc", "Technetium", "98", "Emilio Segre, Carlo Perrier", "Italy", "1937", "", TransitionMetal, 5, 7},
    {44, "Ru", "Ruthenium", "101.07", "Karl Ernst Claus", "Russia", "1844", "", TransitionMetal, 5, 8},
    {45, "Rh", "Rhodium", "102.906", "William Hyde Wollaston", "Great Britain", "1803", "", TransitionMetal, 5, 9},
    {46, "Pd", "Palladium", "106.42", "William Hyde Wollaston", "Great Britain", "1803", "", TransitionMetal, 5, 10},
    {47, "Ag", "Silver", "107.868", "Unknown", "Unknown", "Ancient", "", TransitionMetal, 5, 11},
    {48, "Cd", "Cadmium", "112.41", "Friedrich Stromeyer", "Germany", "1817", "", TransitionMetal, 5, 12},
    {49, "In", "Indium", "114.82", "Ferdinand Reich, Theodor Richter", "Germany", "1863", "", OtherMetal, 5, 13},
    {50, "Sn", "Tin", "118.71", "Unknown", "Unknown", "Ancient", "", OtherMetal, 5, 14},
    {51, "Sb", "Antimony", "121.75", "Unknown", "France", "1787 (?)", "", OtherMetal, 5, 15},
    {52, "Te", "Tellurium", "127.60", "Franz-Joseph Muller von Reichenstein", "Romania", "1782", "", NonMetal, 5, 16},
    {53, "I", "Iodine", "126.905", "Bernard Courtois", "France", "1811", "", NonMetal, 5, 17},
    {54, "Xe", "Xenon", "131.29", "William Ramsay, Morris Travers", "Britain", "1898", "", NobleGas, 5, 18},
    {55, "Cs", "Caesium", "132.905", "Robert Bunsen, Gustav Kirchhoff", "Germany", "1860", "", AlkaliMetal, 6, 1},
    {56, "Ba", "Barium", "137.33", "Humphry Davy", "Great Britain", "1808", "", AlkalineEarthMetal, 6, 2},
    {57, "La", "Lanthanum", "138.906", "Carl Gustaf Mosander", "Sweden", "1839", "", Lanthanide, 8, 1},
    {58, "Ce", "Cerium", "140.12", "Martin Heinrich Klaproth", "Germany", "1803", "", Lanthanide, 8, 2},
    {59, "Pr", "Praseodymium", "140.908", "Carl Auer von Welsbach", "Austria", "1885", "", Lanthanide, 8, 3},
    {60, "Nd", "Neodymium", "144.24", "Carl Auer von Welsbach", "Austria", "1885", "", Lanthanide, 8, 4},
    {61, "Pm", "Promethium", "145", "Jacob Marinsky, Lawrence Glendenin, Charles Coryell", "USA", "1945", "",
     Lanthanide, 8, 5},
    {62, "Sm", "Samarium", "150.36", "Paul-Emile Lecoq de Boisbaudran", "France", "1879", "", Lanthanide, 8, 6},
    {63, "Eu", "Europium", "151.96", "Eugene-Anatole Demarcay", "France", "1901", "", Lanthanide, 8, 7},
    {64, "Gd", "Gadolinium", "157.25", "Jean Charles Galissard de Marignac", "Switzerland", "1880", "", Lanthanide, 8,
     8},
    {65, "Tb", "Terbium", "158.925", "Carl Gustaf Mosander", "Sweden", "1843", "", Lanthanide, 8, 9},
    {66, "Dy", "Dysprosium", "162.50", "Paul-Emile Lecoq de Boisbaudran", "France", "1886", "", Lanthanide, 8, 10},
    {67, "Ho", "Holmium", "164.930", "Marc Delafontaine, Jacques-Louis Soret", "Switzerland", "1878", "", Lanthanide, 8,
     11},
    {68, "Er", "Erbium", "167.26", "Carl Gustaf Mosander", "Sweden", "1843", "", Lanthanide, 8, 12},
    {69, "Tm", "Thulium", "168.934", "Per Teodor Cleve", "Sweden", "1879", "", Lanthanide, 8, 13},
    {70, "Yb", "Ytterbium", "173.04", "Jean Charles Galissard de Marignac", "Switzerland", "1878", "", Lanthanide, 8,
     14},
    {71, "Lu", "Lutetium", "174.967", "Georges Urbain", "France", "1907", "", Lanthanide, 8, 15},
    {72, "Hf", "Hafnium", "178.49", "Dirk Coster, George de Hevesy", "Denmark", "1923", "", TransitionMetal, 6, 4},
    {73, "Ta", "Tantalum", "180.948", "Anders Gustaf Ekeberg", "Sweden", "1802", "", TransitionMetal, 6, 5},
    {74, "W", "Tungsten", "183.85", "Juan Jose Elhuyar, Fausto Elhuyar", "Spain", "1783", "", TransitionMetal, 6, 6},
    {75, "Re", "Rhenium", "186.207", "Walter Noddack, Ida Tacke, Otto Berg", "Great Britain, Germany", "1917", "",
     TransitionMetal, 6, 7},
    {76, "Os", "Osmium", "190.2", "Smithson Tennant", "Great Britain", "1804", "", TransitionMetal, 6, 8},
    {77, "Ir", "Iridium", "192.22", "Smithson Tennant", "Great Britain", "1804", "", TransitionMetal, 6, 9},
    {78, "Pt", "Platinum", "195.08", "Julius Caesar Scaliger", "Italy", "1557", "", TransitionMetal, 6, 10},
    {79, "Au", "Gold", "196.967", "Unknown", "Unknown", "Ancient", "", TransitionMetal, 6, 11},
    {80, "Hg", "Mercury", "200.59", "Unknown", "Unknown", "Ancient", "", TransitionMetal, 6, 12},
    {81, "Tl", "Thallium", "204.383", "William Crookes", "Great Britain", "1861", "", OtherMetal, 6, 13},
    {82, "Pb", "Lead", "207.2", "Unknown", "Unknown", "Ancient", "", OtherMetal, 6, 14},
    {83, "Bi", "Bismuth", "208.980", "Unknown", "Germany?", "1556?", "", OtherMetal, 6, 15},
    {84, "Po", "Polonium", "209", "Pierre Curie, Marie Curie", "France", "1898", "", OtherMetal, 6, 16},
    {85, "At", "Astatine", "210", "Dale Corson, Kenneth MacKenzie, Emilio Segre", "USA", "1940", "", NonMetal, 6, 17},
    {86, "Rn", "Radon", "222", "Friedrich Ernst Dorn", "Germany", "1900", "", NobleGas, 6, 18},
    {87, "Fr", "Francium", "223", "Marguerite Perey", "France", "1939", "", AlkaliMetal, 7, 1},
    {88, "Ra", "Radium", "226.025", "Pierre Curie, Marie Curie, Gustave Bemont", "France", "1898", "",
     AlkalineEarthMetal, 7, 2},
    {89, "Ac", "Actinium", "227.028", "Andre-Louis Debierne", "France", "1899", "", Actinide, 9, 1},
    {90, "Th", "Thorium", "232.038", "Jons Jacob Berzelius", "Sweden", "1828", "", Actinide, 9, 2},
    {91, "Pa", "Protactinium", "231.036", "F. Soddy, J. Cranston, O. Hahn, L. Meitner", "Great Britain, Germany",
     "1917", "", Actinide, 9, 3},
    {92, "U", "Uranium", "238.029", "Martin Heinrich Klaproth", "Germany", "1789", "", Actinide, 9, 4},
    {93, "Np", "Neptunium", "237.048", "Edwin McMillan, Philip Abelson", "USA", "1940", "", Actinide, 9, 5},
    {94, "Pu", "Plutonium", "244", "G. Seaborg, E. McMillan, J. Kennedy, A. Wahl", "USA", "1940", "", Actinide, 9, 6},
    {95, "Am", "Americium", "243", "G. Seaborg, R. James, L. Morgan, A. Ghiorso", "USA", "1945", "", Actinide, 9, 7},
    {96, "Cm", "Curium", "247", "Glenn Seaborg, Ralph James, Albert Ghiorso", "USA", "1944", "", Actinide, 9, 8},
    {97, "Bk", "Berkelium", "247", "Stanley Thompson, Albert Ghiorso, Glenn Seaborg", "USA", "1949", "", Actinide, 9,
     9},
    {98, "Cf", "Californium", "251", "S. Thompson, K. Street, A. Ghiorso, G. Seaborg", "USA", "1950", "", Actinide, 9,
     10},
    {99, "Es", "Einsteinium", "252", "Argonne, Berkeley,           Los Alamos", "USA", "1952", "", Actinide, 9, 11},
    {100, "Fm", "Fermium", "257", "Argonne, University of California, Los Alamos", "USA", "1953", "", Actinide, 9, 12},
    {101, "Md", "Mendelevium", "258", "A. Ghiorso, B. Harvey, G. Choppin, G. Seaborg", "USA", "1958", "", Actinide, 9,
     13},
    {102, "No", "Nobelium", "259", "Joint Institute for Nuclear Research", "Russia", "1966", "", Actinide, 9, 14},
    {103, "Lr", "Lawrencium", "262", "Albert Ghiorso, Georgy Flerov", "USA, Russia", "1961/71", "", Actinide, 9, 15},
    {104, "Unq", "Unnilquadrium *", "261", "Georgy Flerov, Albert Ghiorso", "Russia, USA", "1969/70",
     "* Also known as: -Dubnium (Db)", TransitionMetal, 7, 4},
    {105, "Unp", "Unnilpentium *", "263", "Georgy Flerov", "Russia", "1970", "* Also known as: -Joliotium (Jl)",
     TransitionMetal, 7, 5},
    {106, "Unh", "Unnilhexium *", "266", "Albert Ghiorso, Glenn Seaborg", "USA", "1974",
     "* Also known as: -Rutherfordium (Rf)", TransitionMetal, 7, 6},
    {107, "Uns", "Unnilseptium *", "264", "Heavy Ion Research Centre", "Germany", "1981",
     "* Also known as:   -Bohrium (Bh)", TransitionMetal, 7, 7},
    {108, "Uno", "Unniloctium *", "267", "Heavy Ion Research Centre", "Germany", "1984",
     "* Also known as:   -Hahnium (Hn)", TransitionMetal, 7, 8},
    {109, "Une", "Unnilennium *", "268", "Heavy Ion Research Centre", "Germany", "1982",
     "* Also known as:      -Meitnerium (Mt)", TransitionMetal, 7, 9},
    {110, "Uun", "Unnunilium *", "269", "Heavy Ion Research Centre", "Germany", "1987",
     "* Also known as:      -Organessium (Og)", TransitionMetal, 7, 10},
    {111, "Uuu", "Unununium", "272", "Heavy Ion Research Centre", "Germany", "1994", "", TransitionMetal, 7, 11},
    {112, "Uub", "Ununbium", "277", "Heavy Ion Research Centre, Dubna", "Germany, Russia", "1996", "", TransitionMetal,
     7, 12},
}};

// Row i must carry number kFirstNumber + i; for example Palladium, number 46, must sit at index
// 45. byNumber depends on this to index the table without searching.
constexpr bool inNumberOrder() {
    for (std::size_t i = 0; i < kElements.size(); ++i) {
        if (kElements[i].number != ElementCatalogue::kFirstNumber + static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
// This is evaluated at compile time, so a swapped or skipped row fails the build.
static_assert(inNumberOrder(), "records must be listed by atomic number, without gaps");

// Rows 1 to 7 accept columns 1 to 18, and rows 8 and 9 accept only 1 to 15, the width of the
// lanthanide and actinide rows. Lutetium at row 8, column 15 passes, while column 16 in that row
// would not. A row below 1 passes the first test but fails the bounds check that follows.
constexpr bool onTheChart(const Element &element) {
    const int lastColumn = element.chartRow <= 7 ? kChartColumns : 15;
    return element.chartRow >= 1 && element.chartRow <= kChartRows && element.chartColumn >= 1 &&
           element.chartColumn <= lastColumn;
}

// For each place of the chart, the index of its record plus one; zero marks an empty place.
using PlaceIndex = std::array<std::array<int, kChartColumns + 1>, kChartRows + 1>;

// Writes index plus one into each record's place so that zero still means empty; Hydrogen, at
// index 0, stores 1 at row 1, column 1. The writes rely on placesAreValidAndDistinct, asserted
// above kPlaceIndex, to keep every coordinate inside the table and to stop a later record
// overwriting an earlier one.
constexpr PlaceIndex buildPlaceIndex() {
    PlaceIndex index{};
    for (std::size_t i = 0; i < kElements.size(); ++i) {
        index[static_cast<std::size_t>(kElements[i].chartRow)][static_cast<std::size_t>(kElements[i].chartColumn)] =
            static_cast<int>(i) + 1;
    }
    return index;
}

// Marks each place with the element's number, which is never zero because numbers start at 1. A
// nonzero slot therefore means a second record claims the same place, and the check fails at the
// first off-chart or doubled place.
constexpr bool placesAreValidAndDistinct() {
    PlaceIndex seen{};
    for (const Element &element : kElements) {
        if (!onTheChart(element)) {
            return false;
        }
        int &slot = seen[static_cast<std::size_t>(element.chartRow)][static_cast<std::size_t>(element.chartColumn)];
        if (slot != 0) {
            return false;
        }
        slot = element.number;
    }
    return true;
}
// A clash or an out-of-range place stops compilation here, before kPlaceIndex is computed from the
// same coordinates.
static_assert(placesAreValidAndDistinct(), "every element needs its own place on the chart");

// Built once at compile time. Every place with no element holds zero, including row 0, column 0
// and columns 16 to 18 of rows 8 and 9.
constexpr PlaceIndex kPlaceIndex = buildPlaceIndex();

// A space followed by an asterisk, the ending of the names of numbers 104 to 110; bareName strips
// it.
constexpr std::string_view kFootnoteMark = " *";

// Historical spellings that differ from the derived texts.
constexpr int kUnnilquadriumNumber = 104;
// These numbers select the fixed results in buttonCaption (104, 110), sheetTitle (46) and
// badgeTextColour (51, 87), so each must match the row it names.
constexpr int kUnnuniliumNumber = 110;
constexpr int kPalladiumNumber = 46;
constexpr int kAntimonyNumber = 51;
constexpr int kFranciumNumber = 87;

} // namespace

// Returns a view over the static table, so it stays valid for the whole run and lists the elements
// from 1 to 112 in order.
std::span<const Element> ElementCatalogue::all() {
    return kElements;
}

// Any number outside 1 to 112 gives nullptr rather than a record.
const Element *ElementCatalogue::byNumber(int number) {
    if (number < kFirstNumber || number > kLastNumber) {
        return nullptr;
    }
    // The in-order check lets the number pick the row directly: number 112 gives index 111, the
    // last record.
    return &kElements[static_cast<std::size_t>(number - kFirstNumber)];
}

// The bounds test allows all 18 columns in every row, so a place such as row 8, column 16 passes
// it and reaches a zero slot instead. Row 6, column 3 also returns nullptr, because Lanthanum sits
// at row 8, column 1.
const Element *ElementCatalogue::byPlace(int chartRow, int chartColumn) {
    if (chartRow < 1 || chartRow > kChartRows || chartColumn < 1 || chartColumn > kChartColumns) {
        return nullptr;
    }
    const int slot = kPlaceIndex[static_cast<std::size_t>(chartRow)][static_cast<std::size_t>(chartColumn)];
    // Stored values are index plus one, so the slot is decremented to reach the record.
    return slot == 0 ? nullptr : &kElements[static_cast<std::size_t>(slot - 1)];
}

// Returns a view into the record's own static text, so it allocates nothing and stays valid after
// the call.
std::string_view ElementCatalogue::bareName(const Element &element) {
    std::string_view name = element.name;
    // Only one trailing mark is removed: "Unnilquadrium *" becomes "Unnilquadrium", and a name
    // without the mark, such as "Unununium", comes back unchanged.
    if (name.ends_with(kFootnoteMark)) {
        name.remove_suffix(kFootnoteMark.size());
    }
    return name;
}

// Returns an owned string because the two fixed captions are not stored in any record.
std::string ElementCatalogue::buttonCaption(const Element &element) {
    // Only numbers 104 and 110 bypass bareName. For 104 the caption differs from the bare name
    // "Unnilquadrium", so the element has two distinct names to match against.
    switch (element.number) {
    case kUnnilquadriumNumber:
        return "Unnilquadium";
    case kUnnuniliumNumber:
        return "Ununnilium";
    default:
        return std::string(bareName(element));
    }
}

// Builds the bare name, a separator and the symbol, so number 104 yields "Unnilquadrium - Unq".
// Only Palladium gets a fixed title instead.
std::string ElementCatalogue::sheetTitle(const Element &element) {
    if (element.number == kPalladiumNumber) {
        return "Paladium - Pd";
    }
    std::string title(bareName(element));
    title += " - ";
    title += element.symbol;
    return title;
}

// Numbers 51 and 87 take fixed colours, and every other element takes its category's badge text
// colour. Antimony is an OtherMetal, whose category gives {0, 0, 0}, but it is shown with {255,
// 255, 255} instead.
Rgb ElementCatalogue::badgeTextColour(const Element &element) {
    switch (element.number) {
    case kAntimonyNumber:
        return {255, 255, 255};
    case kFranciumNumber:
        return {64, 0, 0};
    default:
        return categoryBadgeTextColour(element.category);
    }
}

} // namespace vantric
