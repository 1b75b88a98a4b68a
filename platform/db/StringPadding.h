// The process-wide string padding switch of the layer. On (the default): string values written into
// records and keys are filled with blanks to the field's width; off: they end at a zero byte.
// Reads drop the padding either way, and keys ignore trailing blanks and zeros.
#pragma once

namespace db {

bool StringPaddedSpaces();
void SetStringPaddedSpaces(bool padded);

}  // namespace db
