#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// The login page's background: the picture stretched to the page and the blurred part of it behind
// the frosted panel. Decoding and stretching the picture and blurring it take tens of milliseconds,
// so they run on a worker thread, started as soon as the page size is known (at start, from the
// window's size), and the page shows its navy background only until they are done. For the
// window's usual opening sizes the stretched picture and the finished panel are built into the
// program, so nothing is decoded, stretched or blurred. At any other size the first frame is the
// nearest built-in one, drawn stretched (a stand-in); the page asks for its own size's frame once
// that first frame is on screen.
namespace LoginBackground {

// The picture's resource path.
extern const QString path;
// The frosted panel's blur.
constexpr qreal blurSigma = 14;
// From this page width on, the panel covers the glass area of the picture.
constexpr int wideBreakpoint = 900;

// How the frosted panel is finished over the blurred picture: rounded corners, a tint running
// from its top left to its bottom right, and a one-pixel border.
struct PanelLook {
    int radius = 0;
    QColor tintFrom = Qt::transparent;
    QColor tintTo = Qt::transparent;
    QColor border = Qt::transparent;

    bool operator==(const PanelLook &other) const = default;
};

// Where the frosted panel stands on a page of this size.
QRect panelFor(const QSize &pageSize);
// The login page's panel look.
PanelLook panelLook();

// What the page draws for one page size and panel place.
struct Frame {
    QSize pageSize;
    QRect panel;
    QImage page;    // the picture stretched to the page
    QImage frosted; // the finished panel: the blurred picture behind it with its look applied
    // The images are of the nearest built-in size, to be drawn stretched to the page and panel
    // until the frame of this size is made.
    bool standIn = false;

    bool isFor(const QSize &size, const QRect &where) const {
        return !page.isNull() && pageSize == size && panel == where;
    }
};

// What a request takes: a built-in stand-in where the size is not built in (the first frame), or
// only the frame of this very size.
enum class Made { StandInFirst, Exact };

// Starts making the frame for a page of this size with its panel there, on a worker thread. Only
// the latest request is made; an earlier one still waiting is dropped. Call on the UI thread.
void prepare(const QSize &pageSize, const QRect &panel, const PanelLook &look,
             Made made = Made::StandInFirst);

// Hands the frame for this page size and panel to `ready` on the UI thread: at once when it is
// made already, otherwise when it is (making it if nobody asked yet), unless `context` is gone by
// then or has asked for another frame since.
void whenReady(QObject *context, const QSize &pageSize, const QRect &panel, const PanelLook &look,
               std::function<void(const Frame &)> ready, Made made = Made::StandInFirst);

// The built-in frame nearest to a page of this size, marked as a stand-in for it (null images
// when none is built in): one on the same side of wideBreakpoint, where the panel stands alike.
Frame standInFor(const QSize &pageSize, const QRect &panel);

// The part of `picture` a page of this size shows stretched: all of it from the wide breakpoint
// on; on a narrower page, whose panel stands centred, only the part left of its glass area.
QImage pageSource(const QImage &picture, const QSize &pageSize);

// The frame for a picture, made on the calling thread: the picture (its `pageSource`) stretched
// smoothly to the page and the part behind the panel blurred with blurSigma and finished with the
// look, so that drawing the panel is one copy. Thread-safe (images only).
Frame makeFrame(const QImage &picture, const QSize &pageSize, const QRect &panel,
                const PanelLook &look = {});

// The picture as it is built in for this page size (stretched already), or a null image.
QImage presized(const QSize &pageSize);

// The finished panel as it is built in for this page size, for the panel panelFor() places on it
// with panelLook(), or a null image.
QImage prefinished(const QSize &pageSize);

// A gaussian-like blur (three box passes) of `image`; thread-safe.
QImage blurred(const QImage &image, qreal sigma);

} // namespace LoginBackground
