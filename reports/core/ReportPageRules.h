// The rules behind the report-properties dialog's information, sort and output pages, without widgets:
// which move buttons a pair of lists enables, how the three sort-field slots follow the Selected list,
// what a file format starts with when it is chosen, which file filter it offers, and which texts a
// destination needs before the dialog may go on.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "reports/core/EditPropModel.h"
#include "reports/core/ListChooserRules.h"

namespace reports {

struct TMoveButtons {
    bool include = false;
    bool exclude = false;
    bool up = false;
    bool down = false;
    bool operator==(const TMoveButtons&) const = default;
};

// The labour-distribution lists: include and exclude as in the two-list chooser (a current item in the
// focused list); up and down move Selected's current item and need Selected focused.
TMoveButtons LabourListButtons(TListState available, TListState selected, TChooserFocus focus);
// The sort lists: include needs a focused, non-empty Available while fewer than three fields are chosen;
// exclude a focused, non-empty Selected; up and down as for the labour lists.
TMoveButtons SortListButtons(TListState available, TListState selected, TChooserFocus focus);

// The Selected sort fields the slots give: each used slot whose field is among the information fields
// (or is "Full Name", code 0) in slot order; a slot on any other field is dropped and the slots after it
// move up. The number of sort fields becomes the number given.
CodedList FillSortSlots(TProfileData& data);
// A new last slot on the field, all flags 0; nothing when three are used.
void IncludeSortField(TProfileData& data, int code);
// Drops the slot at place (0 to 2): the slots after it move up and the last used one is emptied.
void ExcludeSortField(TProfileData& data, int place);
// The slots at two places change places with all five values.
void ExchangeSortFields(TProfileData& data, int place1, int place2);

// The fourteen file formats, the versions of the spreadsheet, Lotus and HTML formats, as the lists show them.
extern const char* const kFileFormatNames[14];
extern const char* const kExcelVersions[4];
extern const char* const kLotusVersions[3];
extern const char* const kHtmlVersions[3];

// The file format becomes format; previous is the one shown before. A format chosen anew starts with
// its first choice: quote "#" and separator "#####" (character-separated), 60 lines (paginated text),
// Excel 5.0, Lotus WKS, HTML 3.0; the other formats with a number leave quote and separator empty.
void ChooseFileFormat(TProfileData& data, int format, int previous);
// The save dialog's filter of a format; for the spreadsheet, Lotus and HTML formats that of its version
// number (empty for a number outside the list).
std::string FileFormatFilter(int format, int number);

// Whether every required text is given: the dialog may then go on (Next in wizard mode, OK otherwise).
bool TextsGiven(std::initializer_list<std::string_view> texts);
// The same over the texts the model's destination needs: the file name (disk file), file name and
// application path (application), To (MAPI and VIM mail), profile, folder and password (Exchange); none
// for the printer.
bool DestinationTextsGiven(const TProfileData& data);

}  // namespace reports
