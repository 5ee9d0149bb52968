#pragma once
// The visible data of a display as CSV text: each series' X and Y side by side, or a grid.
// Thread contract: a pure function over the values given.

#include <string>
#include <vector>

// One channel's columns: its name and the X and Y of its samples (as many of each).
struct TKSCsvSeries {
    std::string Name;
    std::vector<double> X;
    std::vector<double> Y;
};

// A header row "<name> X,<name> Y" per series, then one row per sample index; a series with fewer
// samples leaves its cells empty. Numbers in the shortest form that reads back as the same double
// ('.' the decimal point, whatever the locale); names with a comma, quote or line break are quoted.
// Rows end with "\n".
std::string KSFormatCsv(const std::vector<TKSCsvSeries>& series);

// Values over two positions, as a display's picture holds them: Values[c] is column c's values,
// one per row from the first (a column shorter than Rows leaves the rest of its cells empty).
struct TKSCsvGrid {
    std::string Corner;
    std::vector<double> Columns;
    std::vector<double> Rows;
    std::vector<std::vector<double>> Values;
};

// A header row of Corner and the columns' positions, then per row its position and its values;
// numbers and quoting as KSFormatCsv's.
std::string KSFormatCsv(const TKSCsvGrid& grid);
