// The policy tree's pictures: the picture files "FoldShut.BMP", "FoldOpen.BMP", "PAYCODE.BMP" and
// "EMPLOYEE.BMP", read in that order from a folder, white being transparent. Each file adds the square
// images it holds, side by side, to the list (two each: the selected image, then the normal one). A file
// that is missing or unreadable is replaced by the program's own drawing of the same name, so the tree
// always has its eight images.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <string>
#include <vector>

namespace accruals {

inline constexpr const char* kTreePictureFiles[] = {"FoldShut.BMP", "FoldOpen.BMP", "PAYCODE.BMP", "EMPLOYEE.BMP"};

// Image numbers of the list.
inline constexpr int kPolicyImageSelected = 0, kPolicyImage = 1;
inline constexpr int kPolicyOpenImageSelected = 2, kPolicyOpenImage = 3;
inline constexpr int kPayCodeImageSelected = 4, kPayCodeImage = 5;

// The built-in drawing of one picture file (BMP bytes); empty for another name.
QByteArray BuiltInTreePicture(const std::string& fileName);

// The image list from the picture files of `folder` (a Linux path; names found without regard to case).
// fromFiles, when given, receives for each of the four files whether it came from the folder.
std::vector<QPixmap> LoadTreePictures(const std::string& folder, std::vector<bool>* fromFiles = nullptr);

// Splits one picture into square images of its height, white made transparent.
std::vector<QPixmap> SplitTreePicture(const QImage& picture);

}  // namespace accruals
