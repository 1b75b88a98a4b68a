// A report definition as the definition reader builds it: the page, the parameters, the main report
// and its subreports with their tables and bands, the main report's groups and record sort. Every
// expression is already parsed with its names resolved. The text format is in
// docs/report-definitions.md.
#pragma once

#include <string>
#include <vector>

#include "platform/report/Expression.h"

namespace report {

inline constexpr const char* kDefaultDatabase = "Time & Attendance";

enum class TableRole { Driving, Lookup, Single, Summary };

// `field` of the table equals `value`, an expression over the tables before it (or, for the driving
// table of a subreport, over the main report's current row).
struct LinkTerm {
    std::string field;
    int slot = 0;  // the field's slot in the table's raw row
    ExprPtr value;
};

struct SummaryValue {
    std::string name;
    Aggregate aggregate = Aggregate::Sum;
    ExprPtr expr;  // over the table's raw row; null for count()
};

struct TableSpec {
    std::string alias;
    std::string name;      // as written: a file name ("rttdly.btr") or a dictionary name
    std::string location;  // folder or whole path; empty: opened by dictionary name
    std::string database = kDefaultDatabase;
    std::string index;  // index name; empty: chosen by the engine
    TableRole role = TableRole::Driving;
    std::vector<LinkTerm> links;
    ExprPtr where;                     // over the table's raw row and the parameters
    std::vector<SummaryValue> values;  // summary tables
    std::vector<std::string> fields;   // the raw fields the report reads, in slot order
    int line = 0;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class Align { Left, Center, Right };

struct Item {
    enum class Type { Text, Field, Line, Box };
    Type type = Type::Text;
    double x = 0, y = 0, width = 0, height = 0;  // points from the band's top left
    Align align = Align::Left;
    double fontSize = 0;  // 0: the definition's font size
    bool bold = false;
    std::string text;    // Text items
    ExprPtr expr;        // Field items
    std::string format;  // Field items: number mask or date format
};

struct Band {
    BandKind kind = BandKind::Detail;
    int group = 0;  // group bands: 1 for the outermost group
    double height = 0;
    ExprPtr when;  // print condition; null prints always
    std::vector<Item> items;
    std::vector<int> subreports;  // subreports printed after each instance of this band
    bool repeat = false;          // a subreport's report header: again on each page its details go on to
    int line = 0;
};

struct GroupSpec {
    ExprPtr key;
    bool descending = false;
    bool repeatHeader = false;
    bool newPage = false;  // a new page before each group (when newPageWhen is null or true)
    ExprPtr newPageWhen;
};

struct SortSpec {
    ExprPtr key;
    bool descending = false;
};

// The main report or one subreport.
struct ReportScope {
    std::string name;  // subreports only
    std::vector<TableSpec> tables;
    std::vector<Band> bands;
    int driving = -1;     // index of the driving table
    int parentBand = -1;  // subreports: the main report's band it prints in
};

enum class ParameterKind { Number, Text, Date };

struct ParameterSpec {
    std::string name;
    ParameterKind kind = ParameterKind::Number;
    bool hasDefault = false;
    std::string defaultValue;
};

struct PageSpec {
    double width = 612, height = 792;  // points, portrait; US Letter by default
    bool landscape = false;
    double marginLeft = 36, marginTop = 36, marginRight = 36, marginBottom = 36;
    std::string fontName = "Liberation Sans";
    double fontSize = 10;
};

struct ReportDefinition {
    std::string file;
    std::string title;
    PageSpec page;
    std::vector<ParameterSpec> parameters;
    ReportScope main;
    std::vector<ReportScope> subreports;
    std::vector<GroupSpec> groups;
    std::vector<SortSpec> sorts;
};

}  // namespace report
