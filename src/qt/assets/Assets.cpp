#include "qt/assets/Assets.h"

#include "qt/assets/PngImage.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

#include <utility>
#include <vector>

QByteArray assetBytes(const QString& name) {
    QFile file(":/assets/" + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QPixmap assetPicture(const QString& name) {
    const QImage image = decodePng(assetBytes(name));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

namespace {

// The program's icon, decoding each image of the icon file the first time a size of it is
// asked for: the window system takes every size for a window's icon, a tray takes one, and a
// tray that is never shown takes none.
class IconFileEngine final : public QIconEngine {
public:
    explicit IconFileEngine(QByteArray file) : file_(std::move(file)) {
        for (const IconEntry& entry : iconFileEntries(file_)) {
            // The true-colour image of each size is the one a desktop shows.
            if (entry.bitsPerPixel == 32) {
                images_.push_back({entry, QPixmap(), false});
            }
        }
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QPixmap best = bestFor(size);
        return best.isNull() || best.size() == size
                   ? best
                   : best.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        if (!picture.isNull()) {
            painter->drawPixmap(rect, picture);
        }
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const Image* image = closest(size);
        return image ? image->size().scaled(size, Qt::KeepAspectRatio) : QSize();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const Image& image : images_) {
            sizes.append(image.size());
        }
        return sizes;
    }

    bool isNull() override { return images_.empty(); }
    QString key() const override { return QStringLiteral("quorvell-icon-file"); }
    // The copy shares the file's bytes, which the entries point into, and what was decoded.
    QIconEngine* clone() const override { return new IconFileEngine(*this); }

private:
    struct Image {
        IconEntry entry; // its PNG points into file_
        QPixmap pixmap;
        bool decoded;
        QSize size() const { return {entry.width, entry.height}; }
    };

    IconFileEngine(const IconFileEngine&) = default;

    static constexpr int kKeptImageSize = 64;

    // The smallest image at least as large as `size`, else the largest one.
    Image* closest(const QSize& size) {
        Image* found = nullptr;
        const auto fits = [&size](const Image& image) {
            return image.entry.width >= size.width() && image.entry.height >= size.height();
        };
        for (Image& image : images_) {
            if (!found || (fits(image) ? !fits(*found) || image.entry.width < found->entry.width
                                       : !fits(*found) && image.entry.width > found->entry.width)) {
                found = &image;
            }
        }
        return found;
    }

    QPixmap bestFor(const QSize& size) {
        Image* image = closest(size);
        if (!image) {
            return {};
        }
        if (image->decoded) {
            return image->pixmap;
        }
        const QImage decoded = decodePng(image->entry.png);
        QPixmap pixmap = decoded.isNull() ? QPixmap() : QPixmap::fromImage(decoded);
        // The large image goes to the window system with each window and is drawn by nobody
        // here: it is decoded when asked for, not kept (a quarter of a MiB).
        if (image->entry.width <= kKeptImageSize) {
            image->decoded = true;
            image->pixmap = pixmap;
        }
        return pixmap;
    }

    QByteArray file_;
    std::vector<Image> images_;
};

} // namespace

QIcon programIcon() {
    return QIcon(new IconFileEngine(assetBytes("quorvell.ico")));
}
