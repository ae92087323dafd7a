#pragma once

#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>

namespace tellhaven {

// What a widget paints, kept as a picture and drawn again for as long as it stays the same: the
// same `key` (everything the drawing depends on), widget size and pixel ratio. Parts of the panel
// are repainted on every frame for the moving ring beside them; those that stand still, with
// their blurs and gradients, then cost one copy.
template <class Key>
class KeptPicture {
public:
    void paint(QPainter& painter, QSize size, const Key& key, const std::function<void(QPainter&)>& draw) {
        const qreal ratio = painter.device()->devicePixelRatioF();
        if (!kept_ || !(kept_->key == key) || kept_->image.deviceIndependentSize() != QSizeF(size) ||
            kept_->image.devicePixelRatio() != ratio) {
            QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter picture(&image);
            picture.setRenderHint(QPainter::Antialiasing);
            draw(picture);
            picture.end();
            kept_ = Kept{key, std::move(image)};
        }
        painter.drawImage(QPointF(0, 0), kept_->image);
    }

private:
    struct Kept {
        Key key;
        QImage image;
    };
    std::optional<Kept> kept_;
};

}  // namespace tellhaven
