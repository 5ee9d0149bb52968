/*
 * Turns series or grid values into CSV text. Helpers quote a cell only when it holds a comma,
 * quote or line break, write numbers in Qt's shortest round-trip form, and join cells with commas.
 * Each KSFormatCsv overload writes a header row and then one row per index, leaving a cell empty
 * where its column runs out.
 */
#include "KSDataCsv.h"

#include <QLocale>
#include <QString>

#include <algorithm>

namespace {

std::string Quoted(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // A quote inside a cell is doubled, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

void AppendRow(std::string& text, const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += ',';
        text += cells[i];
    }
    text += '\n';
}

} // namespace

std::string KSFormatCsv(const std::vector<TKSCsvSeries>& series) {
    std::string text;
    std::vector<std::string> cells;
    size_t rows = 0;
    for (const TKSCsvSeries& s : series) {
        cells.push_back(Quoted(s.Name + " X"));
        cells.push_back(Quoted(s.Name + " Y"));
        // The row count is the longest X length, and Y is read at the same row, so each series
        // needs at least as many Y values as X values.
        rows = std::max(rows, s.X.size());
    }
    AppendRow(text, cells);
    for (size_t row = 0; row < rows; ++row) {
        cells.clear();
        for (const TKSCsvSeries& s : series) {
            const bool has = row < s.X.size();
            cells.push_back(has ? Number(s.X[row]) : std::string());
            cells.push_back(has ? Number(s.Y[row]) : std::string());
        }
        AppendRow(text, cells);
    }
    return text;
}

std::string KSFormatCsv(const TKSCsvGrid& grid) {
    std::string text;
    std::vector<std::string> cells{Quoted(grid.Corner)};
    for (double column : grid.Columns)
        cells.push_back(Number(column));
    AppendRow(text, cells);
    for (size_t row = 0; row < grid.Rows.size(); ++row) {
        // assign drops the previous row's cells and starts this row with its position.
        cells.assign(1, Number(grid.Rows[row]));
        for (const std::vector<double>& column : grid.Values)
            cells.push_back(row < column.size() ? Number(column[row]) : std::string());
        AppendRow(text, cells);
    }
    return text;
}
