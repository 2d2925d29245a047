// Writes the true-colour images of the program's icon file as pictures of the icon theme:
//     quorvell_icon_theme_images <icon file> <folder> <name> <size>...
// gives <folder>/<size>x<size>/apps/<name>.png for each size, byte for byte the PNG that the
// icon file holds, so the menu and the tray show the same pictures. A size that the icon file
// lacks, or a picture that does not decode to its size, fails the build.

#include "qt/assets/PngImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace {

bool writeFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON-FILE FOLDER NAME SIZE...\n", argv[0]);
        return 2;
    }
    QFile iconFile(QString::fromLocal8Bit(argv[1]));
    if (!iconFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QByteArray bytes = iconFile.readAll();
    const QList<IconEntry> entries = iconFileEntries(bytes);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const IconEntry* chosen = nullptr;
        for (const IconEntry& entry : entries) {
            if (entry.width == size && entry.height == size && entry.bitsPerPixel == 32) {
                chosen = &entry;
            }
        }
        if (chosen == nullptr || decodePng(chosen->png).size() != QSize(size, size)) {
            std::fprintf(stderr, "%s: %s holds no true-colour %dx%d picture\n", argv[0], argv[1],
                         size, size);
            return 1;
        }
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(size).arg(name);
        if (!writeFile(path, chosen->png)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
