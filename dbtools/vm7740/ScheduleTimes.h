// The backup schedule editor's time helpers: minutes after midnight to and from the "hh:mm" fields.
#pragma once

#include <string>

namespace vm7740 {

// "0" in front while the text is shorter than two characters ("5" gives "05", "" gives "00").
std::string PadTwoDigits(const std::string& text);
// Four digits, hours then minutes, without a separator (570 gives "0930").
std::string MinutesToHHMM(int minutes);
// Hours before the first ":" times 60 plus the minutes after it ("09:30" gives 570, "24:00" 1440); a part
// that is not a number raises rtl::EConvertError.
int HHMMToMinutes(const std::string& text);

}  // namespace vm7740
