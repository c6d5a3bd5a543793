#include "fileops/PanelDrag.h"

#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "core/Numeric.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

const QString PanelMime = QStringLiteral("application/x-pictorn-panel");

class PanelDragger final : public QObject {
public:
    explicit PanelDragger(MAINFORM& form)
        : QObject(&form)
        , form_(form)
    {
        MainFormControls& c = form.controls();
        c.Frame1->installEventFilter(this);
        for (QWidget* target : dropTargets()) {
            target->setAcceptDrops(true);
            target->installEventFilter(this);
        }
        if (auto* caption = c.Frame1->findChild<QLabel*>(QStringLiteral("Frame1Caption")))
            caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == form_.controls().Frame1)
                return pressed(static_cast<QMouseEvent&>(*event));
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return dragEvent(static_cast<QWidget*>(watched), static_cast<QDropEvent&>(*event));
        default:
            return false;
        }
    }

private:
    std::vector<QWidget*> dropTargets() const
    {
        MainFormControls& c = form_.controls();
        return { &form_, c.Dir1, c.Dir1->viewport(), c.File1, c.File1->viewport(), c.Picture1, c.Frame1 };
    }

    bool pressed(const QMouseEvent& event)
    {
        if (event.button() != Qt::LeftButton)
            return false;
        MainFormControls& c = form_.controls();
        const QPoint at = event.position().toPoint();
        c.Command10[0]->setProperty("Tag", QString::number(PixelsToTwips(at.x())));
        c.Command10[1]->setProperty("Tag", QString::number(PixelsToTwips(at.y())));

        QPixmap outline(c.Frame1->size());
        outline.fill(Qt::transparent);
        {
            QPainter painter(&outline);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.drawRect(outline.rect().adjusted(0, 0, -1, -1));
        }
        auto* drag = new QDrag(c.Frame1);
        auto* data = new QMimeData;
        data->setData(PanelMime, QByteArray());
        drag->setMimeData(data);
        drag->setPixmap(outline);
        drag->setHotSpot(at);
        drag->exec(Qt::MoveAction);
        return true;
    }

    // The place a drop at pos on the watched widget would land, with the
    // control's origin (twips) and the drop point in the control's units.
    std::optional<std::tuple<DropPlace, QPointF, QPointF>> placeOf(QWidget* watched, QPoint pos) const
    {
        MainFormControls& c = form_.controls();
        const auto twips = [](QPoint p) { return QPointF(PixelsToTwips(p.x()), PixelsToTwips(p.y())); };
        const auto origin = [&](QWidget* control) { return twips(control->pos()); };
        if (watched == &form_) {
            if (form_.childAt(pos))
                return std::nullopt; // another control of the window
            return std::tuple { DropPlace::Window, QPointF(), twips(pos) };
        }
        if (watched == c.Frame1) {
            if (c.Frame1->childAt(pos))
                return std::nullopt; // the panel's own boxes and buttons
            return std::tuple { DropPlace::Panel, origin(c.Frame1), twips(pos) };
        }
        if (watched == c.Picture1)
            return std::tuple { DropPlace::ThumbnailArea, origin(c.Picture1), QPointF(pos) };
        for (auto [list, place] : { std::pair<QAbstractScrollArea*, DropPlace> { c.Dir1, DropPlace::FolderList },
                 { c.File1, DropPlace::FileList } }) {
            if (watched == list || watched == list->viewport()) {
                const QPoint inList = static_cast<QWidget*>(watched)->mapTo(list, pos);
                return std::tuple { place, origin(list), twips(inList) };
            }
        }
        return std::nullopt;
    }

    bool dragEvent(QWidget* watched, QDropEvent& event)
    {
        if (!event.mimeData() || !event.mimeData()->hasFormat(PanelMime))
            return false;
        const auto place = placeOf(watched, event.position().toPoint());
        if (!place) {
            event.ignore();
            return true;
        }
        event.setDropAction(Qt::MoveAction);
        event.accept();
        if (event.type() == QEvent::Drop)
            dropped(*place);
        return true;
    }

    void dropped(const std::tuple<DropPlace, QPointF, QPointF>& place)
    {
        MainFormControls& c = form_.controls();
        const QPointF grab(NumericValue(c.Command10[0]->property("Tag").toString()),
            NumericValue(c.Command10[1]->property("Tag").toString()));
        const auto [where, origin, drop] = place;
        const QPointF corner = PanelDropPosition(where, origin, drop, grab, TwipsPerPixel());
        // Left first, then top.
        c.Frame1->move(TwipsToPixels(corner.x()), c.Frame1->y());
        c.Frame1->move(c.Frame1->x(), TwipsToPixels(corner.y()));
    }

    MAINFORM& form_;
};

} // namespace

QPointF PanelDropPosition(DropPlace place, QPointF controlOrigin, QPointF drop, QPointF grab,
    double twipsPerPixel)
{
    const float scale = place == DropPlace::ThumbnailArea ? static_cast<float>(twipsPerPixel) : 1.0f;
    const QPointF origin = place == DropPlace::Window ? QPointF() : controlOrigin;
    const float left = static_cast<float>(origin.x()) + static_cast<float>(drop.x()) * scale
        - static_cast<float>(grab.x());
    const float top = static_cast<float>(origin.y()) + static_cast<float>(drop.y()) * scale
        - static_cast<float>(grab.y());
    return { left, top };
}

void InstallPanelDrag(MAINFORM& form)
{
    new PanelDragger(form);
}

} // namespace pictorn
