// The rows of report profiles: PROFILE_NAME (one row per profile: RepId, AppId 1, the owner's scrambled
// id, the name) and PROFILE_SETS (one row per setting value, several rows of one code forming a list in
// insertion order), read and written through the data module's tables. Names are compared after
// trimming blanks, exactly and with letter case; a name holding a line feed marks a temporary profile.
// Data-layer errors reach the caller as they are.
#pragma once

#include <string>
#include <vector>

namespace reports {

class TDM;

constexpr int kReportAppId = 1;

// Property codes of the report profiles.
namespace prop {
constexpr int kDateInterval = 1, kIntervalFirst = 10000, kIntervalLast = 10001;
constexpr int kCostCenters = 2, kDepartments = 3, kJobClasses = 4, kPayClasses = 5;
constexpr int kEmployeesAdded = 6, kEmployeesRemoved = 7, kInformationFields = 8;
constexpr int kExpressionChunks = 9;
constexpr int kSortCount = 10;
constexpr int kTitle = 11, kTotalFormat = 12, kSections = 13, kDestination = 14, kOnlyWithExceptions = 15;
constexpr int kActivity = 16, kExceptions = 17, kInformationType = 18, kLabourCount = 19;
constexpr int kPrinterName = 20, kCopies = 21, kCollated = 22, kPortrait = 23;
constexpr int kFileName = 30, kFileFormat = 31, kFormatOption = 32, kSeparators = 33;
constexpr int kApplication = 40;
constexpr int kMailKind = 50, kMailTo = 51, kMailCc = 52, kMailBcc = 53, kMailSubject = 54;

// Sort field n (1 to 3): its field code, and its order, page break, totals and header flags (part 1 to 4).
int SortField(int n);
int SortFieldOption(int n, int part);
// Labour-distribution field n (from 1): "19" followed by the digits of n.
int LabourField(int n);
// Chunk k (from 0) of the selection expression: "9" followed by the digits of k.
int ExpressionChunk(int k);
}  // namespace prop

constexpr size_t kExpressionChunkLength = 80;

std::string GetProfileOwner(TDM& dm, int repId);
std::string GetProfileName(TDM& dm, int repId);
// The RepId of the owner's report profile of that name, or -1.
int FindProfile(TDM& dm, const std::string& name, const std::string& userId);
// The error text for a name longer than the stored name field holds; empty when the name fits.
std::string ProfileNameTooLong(TDM& dm, const std::string& name);
// The new profile's RepId, or -1 (nothing written) when the owner has a profile of that name. Raises
// rtl::Exception with ProfileNameTooLong's text, writing nothing, for a name the field cannot hold.
int CreateProfile(TDM& dm, const std::string& name, const std::string& userId);
// False when no profile has that RepId. Another profile of the owner may carry the same name. A name the
// field cannot hold raises as CreateProfile does.
bool RenameProfile(TDM& dm, int repId, const std::string& newName);
// Deletes the name row (when there is one) and every property row of repId in one transaction on the
// data module's database (the caller's, when one is open): a failure leaves the profile whole. Answers
// whether the name row existed.
bool DeleteProfile(TDM& dm, int repId);
// Deletes, profile by profile, every report profile of any owner whose name holds a line feed.
void DeleteTemporaryProfiles(TDM& dm);
// True when the work folder holds f_schasl.btr and a sch_rptsel row asks for this profile of "vm6600".
bool IsProfileScheduled(TDM& dm, int repId);

// The trimmed value of the first row of the code; false and an empty value when there is none.
bool ReadProperty(TDM& dm, int repId, int code, std::string& value);
// The trimmed values of every row of the code, in insertion order; the count.
int ReadPropertyList(TDM& dm, int repId, int code, std::vector<std::string>& list);
void WriteProperty(TDM& dm, int repId, int code, const std::string& value);
// One row per item, the last item first.
void WritePropertyList(TDM& dm, int repId, int code, const std::vector<std::string>& list);
void DeleteProperties(TDM& dm, int repId);

// The selection expression: chunks of 80 characters under codes 90, 91, ... and their count as code 9
// (nothing when the expression is empty). Reading gives the text back whole, blanks at the chunks' edges
// included.
void WriteExpression(TDM& dm, int repId, const std::string& expression);
std::string ReadExpression(TDM& dm, int repId);

}  // namespace reports
