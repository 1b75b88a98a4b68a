// A picture mask that a table component declares for one of its fields: the mask text and the two
// checks the data-aware controls apply with it (PictureMatcher.h holds the language).
#pragma once

#include <string>

namespace db {

struct TPictureMask {
    std::string FieldName;
    std::string Mask;
    // A character that leaves the text unable to match is refused as it is typed.
    bool ValidateOnEntry = true;
    // A text that is not empty must match the whole mask when the field is left.
    bool Required = false;
};

// A whole number from 0 to 32.
inline constexpr const char* kDurationMask =
    "{0[{0,1,2,3,4,5,6,7,8,9}],1[{0,1,2,3,4,5,6,7,8,9}],2[{0,1,2,3,4,5,6,7,8,9}],3[{0,1,2}],{0,1,2,3,4,5,6,7,8,9}}";
// A time of day "h:mm" or "hh:mm" from 0:00 to 23:59.
inline constexpr const char* kTimeOfDayMask =
    "{0#:{0,1,2,3,4,5}#,1#:{0,1,2,3,4,5}#,2{0,1,2,3}:{0,1,2,3,4,5}#,#:{0,1,2,3,4,5}#}";

}  // namespace db
