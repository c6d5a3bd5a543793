/*
 * Moves the attributes panel by Qt drag and drop, driven by one event filter on the panel and its
 * drop targets. A left press stores the grab point in the Tag properties of the panel's two
 * buttons and starts a drag with a dotted outline. A drop is turned into a place, an origin and a
 * point, from which PanelDropPosition computes the new corner in twips. The grab point must be
 * stored before the drag starts, because the drop is handled while the drag still runs.
 */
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

#include <QAbstractScrollArea>

#include "fileops/AttributesPanel.h"
#include "base/Numbers.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

// Marks a drag as the panel's own. The data under it is empty; only the presence of the format is
// tested.
const QString PanelMime = QStringLiteral("application/x-pictorn-panel");

class PanelDragger final : public QObject {
public:
    PanelDragger(AttributesPanel& panel, const PanelDropTargets& targets)
        : QObject(&panel)
        , panel_(panel)
        , targets_(targets)
    {
        // The panel is also among the drop targets below; Qt keeps a filter installed twice on one
        // object only once.
        panel.installEventFilter(this);
        for (QWidget* target : dropTargets()) {
            target->setAcceptDrops(true);
            target->installEventFilter(this);
        }
        // Lets a press on the caption reach the panel, so the drag can start there too.
        if (auto* caption = panel.findChild<QLabel*>(QStringLiteral("Frame1Caption")))
            caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == &panel_)
                return pressed(static_cast<QMouseEvent&>(*event));
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        // Drag enter and drag move events derive from QDropEvent in Qt, so one handler serves all
        // three types.
        case QEvent::Drop: return dragEvent(static_cast<QWidget*>(watched), static_cast<QDropEvent&>(*event));
        default: return false;
        }
    }

private:
    std::vector<QWidget*> dropTargets() const
    {
        // Both lists must be set, as their viewports are asked for here. List and viewport are
        // both watched because a scroll area's viewport is a widget of its own that covers its
        // contents.
        const PanelDropTargets& t = targets_;
        return { t.window, t.folderList, t.folderList->viewport(), t.fileList, t.fileList->viewport(), t.thumbnailArea,
            &panel_ };
    }

    bool pressed(const QMouseEvent& event)
    {
        if (event.button() != Qt::LeftButton)
            return false;
        const auto& buttons = panel_.controls().Command10;
        const QPoint at = event.position().toPoint();
        // Button 0 carries the horizontal and button 1 the vertical grab offset; dropped() reads
        // them back.
        buttons[0]->setProperty("Tag", QString::number(PixelsToTwips(at.x())));
        buttons[1]->setProperty("Tag", QString::number(PixelsToTwips(at.y())));

        QPixmap outline(panel_.size());
        outline.fill(Qt::transparent);
        {
            QPainter painter(&outline);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // The rectangle is one pixel smaller each way because a one-pixel pen draws its right
            // and bottom lines just outside it. For a panel 200 wide, a width of 199 covers pixels
            // 0 to 199.
            painter.drawRect(outline.rect().adjusted(0, 0, -1, -1));
        }
        auto* drag = new QDrag(&panel_);
        auto* data = new QMimeData;
        data->setData(PanelMime, QByteArray());
        drag->setMimeData(data);
        drag->setPixmap(outline);
        drag->setHotSpot(at);
        // Blocks until the drag ends, so the drop has been handled by the time this returns.
        drag->exec(Qt::MoveAction);
        return true;
    }

    // The place a drop at pos on the watched widget would land, with the
    // control's origin (twips) and the drop point in the control's units.
    std::optional<std::tuple<DropPlace, QPointF, QPointF>> placeOf(QWidget* watched, QPoint pos) const
    {
        const PanelDropTargets& t = targets_;
        const auto twips = [](QPoint p) { return QPointF(PixelsToTwips(p.x()), PixelsToTwips(p.y())); };
        const auto origin = [&](QWidget* control) { return twips(control->pos()); };
        if (watched == t.window) {
            if (t.window->childAt(pos))
                return std::nullopt; // another control of the window
            return std::tuple { DropPlace::Window, QPointF(), twips(pos) };
        }
        if (watched == &panel_) {
            if (panel_.childAt(pos))
                return std::nullopt; // the panel's own boxes and buttons
            return std::tuple { DropPlace::Panel, origin(&panel_), twips(pos) };
        }
        // The only point left in pixels; PanelDropPosition scales it.
        if (watched == t.thumbnailArea)
            return std::tuple { DropPlace::ThumbnailArea, origin(t.thumbnailArea), QPointF(pos) };
        for (auto [list, place] : { std::pair<QAbstractScrollArea*, DropPlace> { t.folderList, DropPlace::FolderList },
                 { t.fileList, DropPlace::FileList } }) {
            if (watched == list || watched == list->viewport()) {
                // A point on the viewport is measured from the viewport's corner, while origin()
                // gives the list's corner, so it is mapped to the list first.
                const QPoint inList = static_cast<QWidget*>(watched)->mapTo(list, pos);
                return std::tuple { place, origin(list), twips(inList) };
            }
        }
        return std::nullopt;
    }

    bool dragEvent(QWidget* watched, QDropEvent& event)
    {
        // Other drags return false and go on to the widget's own handling; the panel's are
        // consumed even when refused.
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
        const auto& buttons = panel_.controls().Command10;
        const QPointF grab(NumericValue(buttons[0]->property("Tag").toString()),
            NumericValue(buttons[1]->property("Tag").toString()));
        const auto [where, origin, drop] = place;
        const QPointF corner = PanelDropPosition(where, origin, drop, grab, TwipsPerPixel());
        // Left first, then top.
        panel_.move(TwipsToPixels(corner.x()), panel_.y());
        panel_.move(panel_.x(), TwipsToPixels(corner.y()));
    }

    AttributesPanel& panel_;
    PanelDropTargets targets_;
};

} // namespace

// For the thumbnail area, origin 3000, drop at pixel 20, 15 twips per pixel and grab 150 give 3000
// + 300 - 150 = 3150. On the panel itself, origin 3000, drop 400 and grab 150 give 3250, a shift
// by the distance dragged.
QPointF PanelDropPosition(DropPlace place, QPointF controlOrigin, QPointF drop, QPointF grab, double twipsPerPixel)
{
    const float scale = place == DropPlace::ThumbnailArea ? static_cast<float>(twipsPerPixel) : 1.0f;
    const QPointF origin = place == DropPlace::Window ? QPointF() : controlOrigin;
    const float left = static_cast<float>(origin.x()) + static_cast<float>(drop.x()) * scale
        - static_cast<float>(grab.x());
    const float top = static_cast<float>(origin.y()) + static_cast<float>(drop.y()) * scale
        - static_cast<float>(grab.y());
    return { left, top };
}

// Not leaked: the dragger makes itself a child of the panel, which deletes it.
void InstallPanelDrag(AttributesPanel& panel, const PanelDropTargets& targets)
{
    new PanelDragger(panel, targets);
}

} // namespace pictorn
