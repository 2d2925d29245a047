#pragma once
// A button drawn from pictures of its own: one at rest, one under the mouse. It shows the hand
// cursor and keeps a name for screen readers, since it shows no text.

#include <QAbstractButton>
#include <QPixmap>

#include <functional>

class GraphicButton : public QAbstractButton {
    Q_OBJECT
public:
    // `hover` gives the picture under the mouse. It is asked the first time that picture is
    // drawn, so a run in which the mouse never comes over the button never decodes it.
    GraphicButton(const QPixmap& normal, std::function<QPixmap()> hover, const QString& role,
                  QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_;
    QPixmap hover_;
    std::function<QPixmap()> loadHover_;
};
