/*
 * Builds the policy tree's image list by reading the four picture files from a folder, matching
 * the names without regard to case. A file that is missing, cannot be read as BMP or is narrower
 * than it is tall is replaced by the drawing built into the resources. Each picture is cut into
 * square images as wide as its height, with white masked out.
 */
#include "accruals/app/AcrlTreePictures.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QImage>

// The drawings live in the library's resources; a static library registers them by name.
static void InitTreePictureResources() { Q_INIT_RESOURCE(accruals_tree_pictures); }

namespace accruals {

QByteArray BuiltInTreePicture(const std::string& fileName) {
    // Runs on every call, so the resources are registered before the first read, whichever
    // function gets there first.
    InitTreePictureResources();
    QFile file(":/accruals/pictures/" + QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

std::vector<QPixmap> SplitTreePicture(const QImage& picture) {
    std::vector<QPixmap> images;
    // For a 32×16 picture the side is 16, so the cuts start at x = 0 and x = 16 and give two
    // images; columns left over at the right edge that make less than a full square are dropped.
    const int side = picture.height();
    if (side <= 0) return images;
    for (int x = 0; x + side <= picture.width(); x += side) {
        QPixmap image = QPixmap::fromImage(picture.copy(x, 0, side, side));
        image.setMask(image.createMaskFromColor(Qt::white, Qt::MaskInColor));
        images.push_back(image);
    }
    return images;
}

namespace {

// The file's path in the folder, its name compared without regard to case; empty when absent.
QString FindFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

}  // namespace

std::vector<QPixmap> LoadTreePictures(const std::string& folder, std::vector<bool>* fromFiles) {
    std::vector<QPixmap> images;
    if (fromFiles) fromFiles->clear();
    for (const char* name : kTreePictureFiles) {
        QImage picture;
        const QString path = FindFile(QString::fromStdString(folder), name);
        // The size test rejects a picture that would give no square; if the built-in drawing is
        // missing as well, the picture stays empty and adds no images.
        const bool read =
            !path.isEmpty() && picture.load(path, "BMP") && picture.height() > 0 && picture.width() >= picture.height();
        if (!read) picture.loadFromData(BuiltInTreePicture(name), "BMP");
        if (fromFiles) fromFiles->push_back(read);
        for (QPixmap& image : SplitTreePicture(picture)) images.push_back(image);
    }
    return images;
}

}  // namespace accruals
