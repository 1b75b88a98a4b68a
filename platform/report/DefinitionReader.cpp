#include "platform/report/DefinitionReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/report/ECrpeError.h"
#include "platform/report/Lexer.h"
#include "platform/rtl/StringUtils.h"

namespace report {
namespace {

using Fault = std::invalid_argument;

std::string Lower(const std::string& s) { return rtl::LowerCase(s); }

struct BandName {
    const char* word;
    BandKind kind;
};
const BandName kBandNames[] = {{"reportheader", BandKind::ReportHeader}, {"pageheader", BandKind::PageHeader},
                               {"groupheader", BandKind::GroupHeader},   {"detail", BandKind::Detail},
                               {"groupfooter", BandKind::GroupFooter},   {"pagefooter", BandKind::PageFooter},
                               {"reportfooter", BandKind::ReportFooter}};

class Reader;

// Names of one place in the definition: the tables of a report visible there, the main report's
// tables from a subreport, or only a table's own raw row.
class Resolver : public NameResolver {
public:
    Resolver(Reader& reader, ReportScope& scope, int visible, ReportScope* parent, int self, bool totals)
        : reader_(reader), scope_(scope), visible_(visible), parent_(parent), self_(self), totals_(totals) {}

    void ResolveField(const std::string& alias, const std::string& field, Expr& node) override;
    int ResolveParameter(const std::string& name) override;
    ExprPtr ExpandFormula(const std::string& name, int nesting) override;
    bool TotalsAllowed() const override { return totals_; }

private:
    Reader& reader_;
    ReportScope& scope_;
    int visible_;
    ReportScope* parent_;
    int self_;
    bool totals_;
};

int RawSlot(TableSpec& table, const std::string& field) {
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (rtl::SameText(table.fields[i], field)) return static_cast<int>(i);
    table.fields.push_back(field);
    return static_cast<int>(table.fields.size()) - 1;
}

bool ResolveIn(ReportScope& scope, int visible, const std::string& alias, const std::string& field, Expr& node) {
    for (int t = 0; t < visible; ++t) {
        TableSpec& table = scope.tables[t];
        if (!rtl::SameText(table.alias, alias)) continue;
        node.table = t;
        if (table.role == TableRole::Summary) {
            for (size_t v = 0; v < table.values.size(); ++v)
                if (rtl::SameText(table.values[v].name, field)) {
                    node.slot = static_cast<int>(v);
                    return true;
                }
            throw Fault("summary table '" + alias + "' has no value '" + field + "'");
        }
        node.slot = RawSlot(table, field);
        return true;
    }
    return false;
}

class Reader {
public:
    Reader(const std::string& shownName) { def_->file = shownName; }

    std::unique_ptr<ReportDefinition> Read(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo_;
            try {
                TokenStream tokens(Tokenize(line));
                if (tokens.AtEnd()) continue;
                Statement(tokens);
                if (!tokens.AtEnd()) throw Fault("unexpected '" + tokens.Peek().text + "'");
            } catch (const Fault& fault) {
                Fail(lineNo_, fault.what());
            }
        }
        if (current_ != &def_->main) Fail(lineNo_, "subreport '" + current_->name + "' has no end");
        Finish();
        return std::move(def_);
    }

    [[noreturn]] void Fail(int line, const std::string& reason) const {
        throw ECrpeError(TCrpeErrorNumber::ceDefinition, def_->file + ", line " + std::to_string(line) + ": " + reason);
    }

    ReportDefinition& Def() { return *def_; }

    ExprPtr ExpandFormula(const std::string& name, int nesting, NameResolver& resolver) {
        auto it = formulas_.find(Lower(name));
        if (it == formulas_.end()) throw Fault("unknown formula '" + name + "'");
        if (!expanding_.insert(Lower(name)).second) throw Fault("formula '" + name + "' refers to itself");
        try {
            ChargeExpansion(it->second.size());
            TokenStream tokens(it->second);
            ExprPtr expr = ParseExpression(tokens, resolver, nesting);
            if (!tokens.AtEnd()) throw Fault("unexpected '" + tokens.Peek().text + "'");
            expanding_.erase(Lower(name));
            return expr;
        } catch (const Fault& fault) {
            expanding_.erase(Lower(name));
            if (std::string(fault.what()).rfind("in formula", 0) == 0) throw;
            throw Fault("in formula '" + name + "': " + fault.what());
        }
    }

private:
    ExprPtr Parse(TokenStream& tokens, int visible, int self, bool totals) {
        Resolver resolver(*this, *current_, visible, current_ == &def_->main ? nullptr : &def_->main, self, totals);
        expandedHere_ = 0;
        return ParseExpression(tokens, resolver);
    }

    // Formulas are expanded where they are used, so a few lines of formulas that each use the one before
    // twice would grow without end. Each expansion costs the formula's tokens (what parsing it reads, and at
    // least the nodes it makes), bounded for one expression and for the whole definition, so that reading a
    // definition takes bounded time and memory.
    static constexpr size_t kMaxExpandedPerExpression = 50000;
    static constexpr size_t kMaxExpandedPerDefinition = 500000;
    void ChargeExpansion(size_t tokens) {
        expandedHere_ += tokens;
        expandedAll_ += tokens;
        if (expandedHere_ > kMaxExpandedPerExpression)
            throw Fault("expression too large with its formulas expanded (more than " +
                        std::to_string(kMaxExpandedPerExpression) + " terms)");
        if (expandedAll_ > kMaxExpandedPerDefinition)
            throw Fault("formulas expanded to more than " + std::to_string(kMaxExpandedPerDefinition) +
                        " terms in the definition");
    }
    ExprPtr ParseHere(TokenStream& tokens, bool totals) {
        return Parse(tokens, static_cast<int>(current_->tables.size()), -1, totals);
    }

    static std::string Word(TokenStream& t, const std::string& what) {
        if (t.Peek().type != Token::Type::Word) throw Fault(what + " expected");
        return t.Next().text;
    }
    static std::string Text(TokenStream& t, const std::string& what) {
        if (t.Peek().type != Token::Type::Text) throw Fault(what + " expected (in double quotes)");
        return t.Next().text;
    }
    static double Number(TokenStream& t, const std::string& what, std::string* written = nullptr) {
        bool negative = t.AcceptSymbol("-");
        if (t.Peek().type != Token::Type::Number) throw Fault(what + " expected");
        const Token& token = t.Next();
        if (written) *written = (negative ? "-" : "") + token.text;
        return negative ? -token.number : token.number;
    }
    // A group's number, 1 to the number of groups; any other number (too large for an int, or not whole) is
    // refused as written.
    int GroupNumber(double number, const std::string& written) const {
        if (!(number >= 1 && number <= static_cast<double>(def_->groups.size()) && number == std::floor(number)))
            throw Fault("there is no group " + written);
        return static_cast<int>(number);
    }

    void Statement(TokenStream& t) {
        const std::string keyword = Lower(Word(t, "statement"));
        if (keyword == "title")
            def_->title = Text(t, "title");
        else if (keyword == "page")
            Page(t);
        else if (keyword == "font")
            Font(t);
        else if (keyword == "parameter")
            Parameter(t);
        else if (keyword == "formula")
            Formula(t);
        else if (keyword == "table")
            Table(t);
        else if (keyword == "value")
            SummaryValueStatement(t);
        else if (keyword == "group")
            Group(t);
        else if (keyword == "sort")
            Sort(t);
        else if (keyword == "band")
            BandStatement(t);
        else if (keyword == "text" || keyword == "field" || keyword == "line" || keyword == "box")
            ItemStatement(keyword, t);
        else if (keyword == "subreport")
            Subreport(t);
        else if (keyword == "end")
            End();
        else
            throw Fault("unknown statement '" + keyword + "'");
    }

    void MainOnly(const std::string& what) const {
        if (current_ != &def_->main) throw Fault(what + " is not allowed in a subreport");
    }

    void Page(TokenStream& t) {
        MainOnly("page");
        PageSpec& page = def_->page;
        while (!t.AtEnd()) {
            const std::string word = Lower(Word(t, "page attribute"));
            if (word == "letter")
                page.width = 612, page.height = 792;
            else if (word == "legal")
                page.width = 612, page.height = 1008;
            else if (word == "a4")
                page.width = 595.28, page.height = 841.89;
            else if (word == "size") {
                page.width = Number(t, "page width");
                page.height = Number(t, "page height");
                if (page.width <= 0 || page.height <= 0) throw Fault("page size must be positive");
            } else if (word == "portrait")
                page.landscape = false;
            else if (word == "landscape")
                page.landscape = true;
            else if (word == "margins") {
                page.marginLeft = Number(t, "left margin");
                page.marginTop = Number(t, "top margin");
                page.marginRight = Number(t, "right margin");
                page.marginBottom = Number(t, "bottom margin");
            } else
                throw Fault("unknown page attribute '" + word + "'");
        }
        const double shortSide = std::min(page.width, page.height), longSide = std::max(page.width, page.height);
        const double width = page.landscape ? longSide : shortSide;
        const double height = page.landscape ? shortSide : longSide;
        if (page.marginLeft + page.marginRight >= width || page.marginTop + page.marginBottom >= height)
            throw Fault("margins leave no room on the page");
    }

    void Font(TokenStream& t) {
        MainOnly("font");
        def_->page.fontName = Text(t, "font name");
        if (t.AcceptWord("size")) {
            def_->page.fontSize = Number(t, "font size");
            if (def_->page.fontSize <= 0) throw Fault("font size must be positive");
        }
    }

    void Parameter(TokenStream& t) {
        MainOnly("parameter");
        ParameterSpec p;
        p.name = Word(t, "parameter name");
        for (const ParameterSpec& other : def_->parameters)
            if (rtl::SameText(other.name, p.name)) throw Fault("parameter '" + p.name + "' declared twice");
        const std::string kind = Lower(Word(t, "parameter kind (number, text or date)"));
        if (kind == "number")
            p.kind = ParameterKind::Number;
        else if (kind == "text")
            p.kind = ParameterKind::Text;
        else if (kind == "date")
            p.kind = ParameterKind::Date;
        else
            throw Fault("unknown parameter kind '" + kind + "'");
        if (t.AcceptWord("default")) {
            p.hasDefault = true;
            if (t.Peek().type == Token::Type::Text)
                p.defaultValue = t.Next().text;
            else {
                bool negative = t.AcceptSymbol("-");
                if (t.Peek().type != Token::Type::Number) throw Fault("default value expected");
                p.defaultValue = (negative ? "-" : "") + t.Next().text;
            }
        }
        def_->parameters.push_back(std::move(p));
    }

    void Formula(TokenStream& t) {
        const std::string name = Word(t, "formula name");
        if (!t.AcceptSymbol("=")) throw Fault("'=' expected");
        std::vector<Token> body;
        while (!t.AtEnd()) body.push_back(t.Next());
        if (body.empty()) throw Fault("expression expected");
        body.push_back(Token{});
        if (!formulas_.emplace(Lower(name), std::move(body)).second)
            throw Fault("formula '" + name + "' declared twice");
    }

    void Table(TokenStream& t) {
        TableSpec table;
        table.line = lineNo_;
        table.alias = Word(t, "table alias");
        for (const TableSpec& other : current_->tables)
            if (rtl::SameText(other.alias, table.alias)) throw Fault("table alias '" + table.alias + "' used twice");
        if (current_ != &def_->main)
            for (const TableSpec& other : def_->main.tables)
                if (rtl::SameText(other.alias, table.alias))
                    throw Fault("table alias '" + table.alias + "' is used by the main report");
        table.name = Text(t, "table name");
        if (table.name.empty()) throw Fault("table name is empty");
        bool roleSet = false;
        const int index = static_cast<int>(current_->tables.size());
        current_->tables.push_back(std::move(table));
        TableSpec& spec = current_->tables.back();
        while (!t.AtEnd()) {
            const std::string word = Lower(Word(t, "table attribute"));
            if (word == "location")
                spec.location = Text(t, "location");
            else if (word == "database")
                spec.database = Text(t, "database name");
            else if (word == "index")
                spec.index = Text(t, "index name");
            else if (word == "driving" || word == "lookup" || word == "single" || word == "summary") {
                if (roleSet) throw Fault("table '" + spec.alias + "' has two roles");
                roleSet = true;
                spec.role = word == "driving"  ? TableRole::Driving
                            : word == "lookup" ? TableRole::Lookup
                            : word == "single" ? TableRole::Single
                                               : TableRole::Summary;
            } else if (word == "on") {
                do {
                    LinkTerm link;
                    // A field name with blanks stands in double quotes.
                    link.field = t.Peek().type == Token::Type::Text ? t.Next().text : Word(t, "link field");
                    if (!t.AcceptSymbol("=")) throw Fault("'=' expected after link field");
                    link.slot = RawSlot(spec, link.field);
                    // Link values read the tables before this one; a subreport's driving table reads the
                    // main report's row.
                    link.value = Parse(t, index, -1, false);
                    current_->tables[index].links.push_back(std::move(link));
                } while (t.AcceptSymbol(","));
            } else if (word == "where") {
                ExprPtr where = Parse(t, index, index, false);
                current_->tables[index].where = std::move(where);
            } else
                throw Fault("unknown table attribute '" + word + "'");
        }
        TableSpec& done = current_->tables[index];
        if (!roleSet) throw Fault("table '" + done.alias + "' has no role (driving, lookup, single or summary)");
        if (done.role == TableRole::Driving) {
            if (current_->driving >= 0) throw Fault("a report has one driving table");
            if (index != 0) throw Fault("the driving table comes first");
            current_->driving = index;
        }
        if ((done.role == TableRole::Lookup || done.role == TableRole::Summary) && done.links.empty())
            throw Fault("table '" + done.alias + "' needs 'on' fields");
        if (done.role == TableRole::Single && !done.links.empty()) throw Fault("a single-row table has no 'on' fields");
        if (done.role == TableRole::Driving && current_ == &def_->main && !done.links.empty())
            throw Fault("the main report's driving table has no 'on' fields");
        if (done.role != TableRole::Driving && current_->driving < 0) throw Fault("the driving table comes first");
    }

    void SummaryValueStatement(TokenStream& t) {
        if (current_->tables.empty() || current_->tables.back().role != TableRole::Summary)
            throw Fault("'value' follows a summary table");
        const int index = static_cast<int>(current_->tables.size()) - 1;
        SummaryValue value;
        value.name = Word(t, "value name");
        for (const SummaryValue& other : current_->tables[index].values)
            if (rtl::SameText(other.name, value.name)) throw Fault("value '" + value.name + "' declared twice");
        if (!t.AcceptSymbol("=")) throw Fault("'=' expected");
        const std::string fn = Lower(Word(t, "sum, count, minimum or maximum"));
        if (fn == "sum")
            value.aggregate = Aggregate::Sum;
        else if (fn == "count")
            value.aggregate = Aggregate::Count;
        else if (fn == "minimum")
            value.aggregate = Aggregate::Minimum;
        else if (fn == "maximum")
            value.aggregate = Aggregate::Maximum;
        else
            throw Fault("sum, count, minimum or maximum expected");
        if (!t.AcceptSymbol("(")) throw Fault("'(' expected");
        if (!t.AcceptSymbol(")")) {
            value.expr = Parse(t, index, index, false);
            if (!t.AcceptSymbol(")")) throw Fault("')' expected");
        } else if (value.aggregate != Aggregate::Count) {
            throw Fault(fn + " needs an expression");
        }
        current_->tables[index].values.push_back(std::move(value));
    }

    void Group(TokenStream& t) {
        MainOnly("group");
        GroupSpec group;
        group.key = ParseHere(t, false);
        while (!t.AtEnd()) {
            const std::string word = Lower(Word(t, "group attribute"));
            if (word == "ascending")
                group.descending = false;
            else if (word == "descending")
                group.descending = true;
            else if (word == "repeat")
                group.repeatHeader = true;
            else if (word == "newpage") {
                group.newPage = true;
                if (t.AcceptWord("when")) group.newPageWhen = ParseHere(t, false);
            } else
                throw Fault("unknown group attribute '" + word + "'");
        }
        def_->groups.push_back(std::move(group));
    }

    void Sort(TokenStream& t) {
        MainOnly("sort");
        SortSpec sort;
        sort.key = ParseHere(t, false);
        if (t.AcceptWord("descending"))
            sort.descending = true;
        else
            t.AcceptWord("ascending");
        def_->sorts.push_back(std::move(sort));
    }

    void BandStatement(TokenStream& t) {
        Band band;
        band.line = lineNo_;
        const std::string kind = Lower(Word(t, "band kind"));
        bool found = false;
        for (const BandName& b : kBandNames)
            if (kind == b.word) band.kind = b.kind, found = true;
        if (!found) throw Fault("unknown band kind '" + kind + "'");
        if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) {
            MainOnly("a group band");
            std::string written;
            const double number = Number(t, "group number", &written);
            band.group = GroupNumber(number, written);
        }
        if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter) MainOnly("a page band");
        while (!t.AtEnd()) {
            const std::string word = Lower(Word(t, "band attribute"));
            if (word == "height") {
                band.height = Number(t, "band height");
                if (band.height < 0) throw Fault("band height must not be negative");
            } else if (word == "when") {
                band.when = ParseHere(t, true);
            } else if (word == "repeat") {
                if (current_ == &def_->main || band.kind != BandKind::ReportHeader)
                    throw Fault("only a subreport's report header repeats");
                band.repeat = true;
            } else {
                throw Fault("unknown band attribute '" + word + "'");
            }
        }
        current_->bands.push_back(std::move(band));
    }

    void ItemStatement(const std::string& type, TokenStream& t) {
        if (current_->bands.empty()) throw Fault("an item belongs to a band");
        Item item;
        item.type = type == "text"    ? Item::Type::Text
                    : type == "field" ? Item::Type::Field
                    : type == "line"  ? Item::Type::Line
                                      : Item::Type::Box;
        if (item.type == Item::Type::Text) item.text = Text(t, "text");
        if (item.type == Item::Type::Field) item.expr = ParseHere(t, true);
        bool placed = false;
        while (!t.AtEnd()) {
            const std::string word = Lower(Word(t, "item attribute"));
            if (word == "at") {
                item.x = Number(t, "x position");
                item.y = Number(t, "y position");
                placed = true;
            } else if (word == "width")
                item.width = Number(t, "width");
            else if (word == "height")
                item.height = Number(t, "height");
            else if (word == "size")
                item.fontSize = Number(t, "font size");
            else if (word == "bold")
                item.bold = true;
            else if (word == "format" && item.type == Item::Type::Field)
                item.format = Text(t, "format");
            else if (word == "align") {
                const std::string a = Lower(Word(t, "alignment"));
                if (a == "left")
                    item.align = Align::Left;
                else if (a == "center")
                    item.align = Align::Center;
                else if (a == "right")
                    item.align = Align::Right;
                else
                    throw Fault("unknown alignment '" + a + "'");
            } else
                throw Fault("unknown " + type + " attribute '" + word + "'");
        }
        if (!placed) throw Fault(type + " needs a place ('at x y')");
        if (item.width < 0 || item.height < 0 || item.fontSize < 0) throw Fault("sizes must not be negative");
        if ((item.type == Item::Type::Line || item.type == Item::Type::Box) && item.width <= 0)
            throw Fault(type + " needs a width");
        if (item.type == Item::Type::Box && item.height <= 0) throw Fault("box needs a height");
        current_->bands.back().items.push_back(std::move(item));
    }

    void Subreport(TokenStream& t) {
        MainOnly("subreport");
        ReportScope scope;
        scope.name = Word(t, "subreport name");
        for (const ReportScope& other : def_->subreports)
            if (rtl::SameText(other.name, scope.name)) throw Fault("subreport '" + scope.name + "' declared twice");
        if (!t.AcceptWord("in")) throw Fault("'in' and the band of the main report expected");
        const std::string kind = Lower(Word(t, "band kind"));
        // The band's group as written; a number no group has finds no band.
        double group = 0;
        std::string written;
        if (t.Peek().type == Token::Type::Number) {
            written = t.Peek().text;
            group = t.Next().number;
        }
        int found = -1;
        for (size_t i = 0; i < def_->main.bands.size(); ++i) {
            const Band& b = def_->main.bands[i];
            for (const BandName& n : kBandNames)
                if (found < 0 && kind == n.word && b.kind == n.kind && b.group == group) found = static_cast<int>(i);
        }
        if (found < 0)
            throw Fault("the main report has no band '" + kind + (written.empty() ? "" : " " + written) + "'");
        if (def_->main.bands[found].kind == BandKind::PageHeader ||
            def_->main.bands[found].kind == BandKind::PageFooter)
            throw Fault("a subreport cannot print in a page band");
        scope.parentBand = found;
        def_->subreports.push_back(std::move(scope));
        def_->main.bands[found].subreports.push_back(static_cast<int>(def_->subreports.size()) - 1);
        current_ = &def_->subreports.back();
    }

    void End() {
        if (current_ == &def_->main) throw Fault("'end' without a subreport");
        if (current_->driving < 0) throw Fault("subreport '" + current_->name + "' has no driving table");
        current_ = &def_->main;
    }

    void Finish() {
        if (def_->main.driving < 0) Fail(lineNo_, "the report has no driving table");
    }

    std::unique_ptr<ReportDefinition> def_ = std::make_unique<ReportDefinition>();
    ReportScope* current_ = &def_->main;
    std::map<std::string, std::vector<Token>> formulas_;
    std::set<std::string> expanding_;
    size_t expandedHere_ = 0;  // formula tokens expanded into the expression being read
    size_t expandedAll_ = 0;   // and into the whole definition
    int lineNo_ = 0;
};

void Resolver::ResolveField(const std::string& alias, const std::string& field, Expr& node) {
    if (self_ >= 0) {
        TableSpec& table = scope_.tables[self_];
        if (!rtl::SameText(table.alias, alias))
            throw Fault("a table's selection reads only its own fields ('" + alias + "." + field + "')");
        node.depth = -1;
        node.table = self_;
        node.slot = RawSlot(table, field);
        return;
    }
    node.depth = 0;
    if (ResolveIn(scope_, visible_, alias, field, node)) return;
    if (parent_) {
        node.depth = 1;
        if (ResolveIn(*parent_, static_cast<int>(parent_->tables.size()), alias, field, node)) return;
    }
    for (const TableSpec& table : scope_.tables)
        if (rtl::SameText(table.alias, alias)) throw Fault("table '" + alias + "' is not read before this point");
    throw Fault("unknown table alias '" + alias + "'");
}

int Resolver::ResolveParameter(const std::string& name) {
    const auto& parameters = reader_.Def().parameters;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (rtl::SameText(parameters[i].name, name)) return static_cast<int>(i);
    throw Fault("unknown parameter '" + name + "'");
}

ExprPtr Resolver::ExpandFormula(const std::string& name, int nesting) {
    return reader_.ExpandFormula(name, nesting, *this);
}

}  // namespace

std::unique_ptr<ReportDefinition> ReadDefinitionText(const std::string& text, const std::string& shownName) {
    return Reader(shownName).Read(text);
}

std::unique_ptr<ReportDefinition> ReadDefinitionFile(const std::string& path, const std::string& shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ECrpeError(TCrpeErrorNumber::ceDefinition,
                         "Cannot open report file " + shownName + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ECrpeError(TCrpeErrorNumber::ceDefinition, "Cannot read report file " + shownName);
    return ReadDefinitionText(text.str(), shownName);
}

std::string LocationFolder(const std::string& location) {
    if (location.empty()) return {};
    const char last = location.back();
    if (last == '\\' || last == '/') return location;
    const size_t cut = location.find_last_of("\\/:");
    const std::string lastPart = cut == std::string::npos ? location : location.substr(cut + 1);
    const char separator = location.front() == '/' ? '/' : '\\';
    if (lastPart.find('.') == std::string::npos) return location + separator;
    return cut == std::string::npos ? std::string() : location.substr(0, cut + 1);
}

}  // namespace report
