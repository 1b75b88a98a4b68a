#include "platform/db/StringPadding.h"

namespace db {
namespace {
// Main thread only, as every table component.
bool padded = true;
}  // namespace

bool StringPaddedSpaces() { return padded; }
void SetStringPaddedSpaces(bool value) { padded = value; }

}  // namespace db
