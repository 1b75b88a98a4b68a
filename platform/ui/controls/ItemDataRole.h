// The item role under which the list and combo controls keep each item's Objects value.
#pragma once

#include <Qt>

namespace ui {

inline constexpr int kDataRole = Qt::UserRole;

}  // namespace ui
