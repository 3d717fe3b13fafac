#include "screens/auth/login_background.h"

#include "core/app_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QLinearGradient>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QResource>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

namespace LoginBackground {

const QString path = QStringLiteral(":/images/login_img.png");

namespace {

// The glass area of the picture, in the picture's own pixels.
constexpr qreal kPictureWidth = 1672;
constexpr qreal kPictureHeight = 941;
constexpr qreal kGlassLeft = 997;
constexpr qreal kGlassRight = 1603;
constexpr qreal kGlassTop = 124;
constexpr qreal kGlassBottom = 778;
constexpr int kGlassInset = 12;
// Left of the glass area, the picture's pixels this far from it take in none of its edge.
constexpr qreal kGlassClearance = 24;

constexpr int kPanelRadius = 16;

QColor whiteWithAlpha(int alpha) {
    QColor colour = AppTheme::white;
    colour.setAlpha(alpha);
    return colour;
}

// A built-in picture of `size` pixels of 4 bytes, or a null image. The pixels are part of the
// loaded program and stay for its life: the image only points at them. Qt wants 32-bit pixels
// aligned; copy in the unlikely case that they are not.
QImage builtIn(const QString &name, const QSize &size, QImage::Format format) {
    const QResource pixels(name);
    const qint64 rowBytes = qint64(size.width()) * 4;
    if (size.isEmpty() || !pixels.isValid() ||
        pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != rowBytes * size.height())
        return {};
    const QImage inPlace(pixels.data(), size.width(), size.height(), rowBytes, format);
    return quintptr(pixels.data()) % alignof(quint32) ? inPlace.copy() : inPlace;
}

struct Request {
    QSize pageSize;
    QRect panel;
    PanelLook look; // the same for every request of a run
    Made made = Made::StandInFirst;

    bool operator==(const Request &other) const {
        return pageSize == other.pageSize && panel == other.panel && made == other.made;
    }
    // Whether `frame` answers this request: a stand-in answers only a request that takes one.
    bool answeredBy(const Frame &frame) const {
        return frame.isFor(pageSize, panel) && (made == Made::StandInFirst || !frame.standIn);
    }
};

struct Waiting {
    QPointer<QObject> context;
    Request request;
    std::function<void(const Frame &)> ready;
};

// Shared with the worker, under the mutex: the worker takes the latest request, makes its frame
// and leaves it here; one worker job runs at a time.
struct Shared {
    QMutex mutex;
    bool running = false;
    QList<Request> wanted;
    std::optional<Request> making;
    Frame made;     // the latest frame made
    QImage picture; // decoded once, only when a size is not built in
};

// UI thread only.
struct UiState {
    QList<Waiting> waiting;
};

Shared &shared() {
    static Shared state;
    return state;
}

UiState &uiState() {
    static UiState state;
    return state;
}

QImage loadedPicture(Shared &state) {
    QMutexLocker lock(&state.mutex);
    if (state.picture.isNull()) {
        lock.unlock();
        // Qt's own PNG reader only: left to guess, the reader loads every image plug-in (the SVG
        // one among them) to ask each whether it reads the file.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        QImage picture = reader.read();
        lock.relock();
        state.picture = std::move(picture);
    }
    return state.picture;
}

void deliver(const Frame &made) {
    QList<Waiting> &waiting = uiState().waiting;
    QList<Waiting> served;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (!it->context) {
            it = waiting.erase(it);
        } else if (it->request.answeredBy(made)) {
            served.append(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (const Waiting &entry : served) {
        if (entry.context)
            entry.ready(made);
    }
}

// Reads one byte of every memory page of the image, so that the pages of a built-in picture are
// mapped here rather than during the first paint.
void touchPages(const QImage &image) {
    const uchar *bits = image.constBits();
    uchar sum = 0;
    for (qsizetype at = 0; at < image.sizeInBytes(); at += 4096)
        sum ^= bits[at];
    static std::atomic<uchar> sink;
    sink.store(sum, std::memory_order_relaxed);
}

void work() {
    Shared &state = shared();
    for (;;) {
        Request request;
        {
            QMutexLocker lock(&state.mutex);
            if (state.wanted.isEmpty()) {
                state.running = false;
                state.making.reset();
                return;
            }
            request = state.wanted.takeFirst();
            state.making = request;
        }
        const QImage ready = presized(request.pageSize);
        // The finished panel is built in only with the page it was made from, at its usual place.
        const bool usual = !ready.isNull() && request.panel == panelFor(request.pageSize) &&
                           request.look == panelLook();
        Frame frame{request.pageSize, request.panel, ready,
                    usual ? prefinished(request.pageSize) : QImage()};
        if (ready.isNull() && request.made == Made::StandInFirst && request.look == panelLook())
            frame = standInFor(request.pageSize, request.panel);
        if (frame.standIn) {
            touchPages(frame.page);
            touchPages(frame.frosted);
        } else if (!frame.frosted.isNull()) {
            touchPages(frame.page);
            touchPages(frame.frosted);
        } else {
            touchPages(ready);
            frame = makeFrame(ready.isNull() ? loadedPicture(state) : ready, request.pageSize,
                              request.panel, request.look);
        }
        {
            QMutexLocker lock(&state.mutex);
            state.made = frame;
        }
        // The application waits for its thread pool before it goes, so it is still there.
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [frame] { deliver(frame); }, Qt::QueuedConnection);
    }
}

// One pass of a box blur of the given radius along a line of premultiplied pixels; the line's
// ends repeat outwards.
void boxBlurLine(const QRgb *in, QRgb *out, int count, int radius) {
    const int window = 2 * radius + 1;
    const auto at = [&](int index) { return in[std::clamp(index, 0, count - 1)]; };
    int alpha = 0, red = 0, green = 0, blue = 0;
    for (int k = -radius; k <= radius; ++k) {
        const QRgb pixel = at(k);
        alpha += qAlpha(pixel);
        red += qRed(pixel);
        green += qGreen(pixel);
        blue += qBlue(pixel);
    }
    for (int i = 0; i < count; ++i) {
        out[i] = qRgba(red / window, green / window, blue / window, alpha / window);
        const QRgb leaving = at(i - radius);
        const QRgb entering = at(i + radius + 1);
        alpha += qAlpha(entering) - qAlpha(leaving);
        red += qRed(entering) - qRed(leaving);
        green += qGreen(entering) - qGreen(leaving);
        blue += qBlue(entering) - qBlue(leaving);
    }
}

} // namespace

QImage blurred(const QImage &source, qreal sigma) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    if (width == 0 || height == 0 || sigma <= 0)
        return image;
    // Three box passes of this width come close to a gaussian of the given sigma.
    const int radius = std::max(1, qRound((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    std::vector<QRgb> line(std::max(width, height));
    std::vector<QRgb> result(line.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            std::copy(row, row + width, line.begin());
            boxBlurLine(line.data(), row, width, radius);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[y] = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
            boxBlurLine(line.data(), result.data(), height, radius);
            for (int y = 0; y < height; ++y)
                reinterpret_cast<QRgb *>(image.scanLine(y))[x] = result[y];
        }
    }
    return image;
}

Frame standInFor(const QSize &pageSize, const QRect &panel) {
    static const QRegularExpression named(QStringLiteral(R"(^login_img_(\d+)x(\d+)\.rgb32$)"));
    const bool wide = pageSize.width() >= wideBreakpoint;
    std::optional<QSize> nearest;
    const auto distance = [&pageSize](const QSize &size) {
        return std::abs(size.width() - pageSize.width()) +
               std::abs(size.height() - pageSize.height());
    };
    for (const QString &name : QDir(QStringLiteral(":/images")).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = named.match(name);
        if (!match.hasMatch())
            continue;
        const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
        if ((size.width() >= wideBreakpoint) == wide &&
            (!nearest || distance(size) < distance(*nearest)))
            nearest = size;
    }
    Frame frame{pageSize, panel, {}, {}, true};
    if (nearest) {
        frame.page = presized(*nearest);
        frame.frosted = prefinished(*nearest);
    }
    if (frame.page.isNull() || frame.frosted.isNull())
        return Frame{pageSize, panel, {}, {}, false};
    return frame;
}

QImage presized(const QSize &pageSize) {
    return builtIn(QStringLiteral(":/images/login_img_%1x%2.rgb32")
                       .arg(pageSize.width())
                       .arg(pageSize.height()),
                   pageSize, QImage::Format_RGB32);
}

QImage prefinished(const QSize &pageSize) {
    return builtIn(QStringLiteral(":/images/login_panel_%1x%2.argb32")
                       .arg(pageSize.width())
                       .arg(pageSize.height()),
                   panelFor(pageSize).size(), QImage::Format_ARGB32_Premultiplied);
}

QRect panelFor(const QSize &pageSize) {
    const qreal width = pageSize.width();
    const qreal height = pageSize.height();
    if (pageSize.width() >= wideBreakpoint) {
        // The picture is stretched to the page, so its glass area scales with it.
        const int left = qRound(width * kGlassLeft / kPictureWidth) + kGlassInset;
        const int top = qRound(height * kGlassTop / kPictureHeight) + kGlassInset;
        const int panelWidth =
            qRound(width * (kGlassRight - kGlassLeft) / kPictureWidth) - 2 * kGlassInset;
        const int panelHeight =
            qRound(height * (kGlassBottom - kGlassTop) / kPictureHeight) - 2 * kGlassInset;
        return QRect(left, top, std::max(0, panelWidth), std::max(0, panelHeight));
    }
    const int panelWidth = qRound(std::clamp(width * 0.88, 300.0, 480.0));
    const int panelHeight = qRound(std::clamp(height * 0.85, 360.0, 560.0));
    return QRect((pageSize.width() - panelWidth) / 2, (pageSize.height() - panelHeight) / 2,
                 panelWidth, panelHeight);
}

PanelLook panelLook() {
    PanelLook look;
    look.radius = kPanelRadius;
    look.tintFrom = whiteWithAlpha(56);
    look.tintTo = whiteWithAlpha(20);
    look.border = whiteWithAlpha(77);
    return look;
}

QImage pageSource(const QImage &picture, const QSize &pageSize) {
    // A picture of the page's own size is the page already (one made at build time): cut again,
    // it would show a part of a part.
    if (pageSize.width() >= wideBreakpoint || picture.isNull() || pageSize.isEmpty() ||
        picture.size() == pageSize)
        return picture;
    // A narrow page centres its panel, away from the picture's glass area, which would show as a
    // second panel beside it: the page shows the part of the picture left of the glass, cut to
    // the page's shape.
    const qreal scale = picture.width() / kPictureWidth;
    const int clear = qMax(1, qRound((kGlassLeft - kGlassClearance) * scale));
    const qreal aspect = qreal(pageSize.width()) / pageSize.height();
    int width = clear;
    int height = picture.height();
    if (width > qRound(height * aspect))
        width = qMax(1, qRound(height * aspect));
    else
        height = qMax(1, qRound(width / aspect));
    return picture.copy(0, (picture.height() - height) / 2, width, height);
}

Frame makeFrame(const QImage &picture, const QSize &pageSize, const QRect &panel,
                const PanelLook &look) {
    Frame frame;
    frame.pageSize = pageSize;
    frame.panel = panel;
    if (picture.isNull() || pageSize.isEmpty())
        return frame;
    // Opaque and in the window's own pixel format, so that drawing it is a copy.
    const QImage source = pageSource(picture, pageSize);
    frame.page = (source.size() == pageSize
                      ? source
                      : source.scaled(pageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                     .convertToFormat(QImage::Format_RGB32);

    const QRect page(QPoint(0, 0), pageSize);
    if (panel.isEmpty() || !page.intersects(panel))
        return frame;
    // Blur a margin around the panel too, so that its edges take in what lies beside it. A blur
    // this wide loses nothing when it runs on a quarter-size copy that is then stretched back, and
    // costs a sixteenth.
    constexpr int kShrink = 4;
    const int margin = qCeil(3 * blurSigma);
    const QRect area = panel.adjusted(-margin, -margin, margin, margin).intersected(page);
    const QImage small = frame.page.copy(area).scaled(
        std::max(1, area.width() / kShrink), std::max(1, area.height() / kShrink),
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage soft = blurred(small, blurSigma / kShrink)
                            .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage behind(panel.size(), QImage::Format_ARGB32_Premultiplied);
    behind.fill(AppTheme::loginBackground);
    {
        QPainter painter(&behind);
        painter.drawImage(area.topLeft() - panel.topLeft(), soft);
    }
    // Drawn here, off the UI thread: a rounded clip over an image is slow to paint.
    QImage finished(panel.size(), QImage::Format_ARGB32_Premultiplied);
    finished.fill(Qt::transparent);
    {
        QPainter painter(&finished);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(finished.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(box, look.radius, look.radius);
        painter.setClipPath(outline);
        painter.drawImage(0, 0, behind);
        QLinearGradient tint(box.topLeft(), box.bottomRight());
        tint.setColorAt(0, look.tintFrom);
        tint.setColorAt(1, look.tintTo);
        painter.fillPath(outline, tint);
        painter.setClipping(false);
        painter.setPen(QPen(look.border, 1));
        painter.drawPath(outline);
    }
    frame.frosted = std::move(finished);
    return frame;
}

void prepare(const QSize &pageSize, const QRect &panel, const PanelLook &look, Made made) {
    Shared &state = shared();
    const Request request{pageSize, panel, look, made};
    QMutexLocker lock(&state.mutex);
    if (state.making == request || state.wanted.contains(request) || request.answeredBy(state.made))
        return;
    state.wanted.append(request);
    if (state.running)
        return;
    state.running = true;
    QThreadPool::globalInstance()->start(&work);
}

void whenReady(QObject *context, const QSize &pageSize, const QRect &panel, const PanelLook &look,
               std::function<void(const Frame &)> ready, Made made) {
    const Request request{pageSize, panel, look, made};
    // A page that asks again (it was resized) no longer wants what it asked before.
    QList<Waiting> &waiting = uiState().waiting;
    QList<Request> dropped;
    waiting.removeIf([&](const Waiting &entry) {
        if (entry.context != context)
            return false;
        dropped.append(entry.request);
        return true;
    });
    for (const Waiting &entry : std::as_const(waiting))
        dropped.removeAll(entry.request);

    std::optional<Frame> done;
    {
        QMutexLocker lock(&shared().mutex);
        for (const Request &old : std::as_const(dropped))
            shared().wanted.removeAll(old);
        if (request.answeredBy(shared().made))
            done = shared().made;
    }
    if (done) {
        ready(*done);
        return;
    }
    waiting.append({QPointer<QObject>(context), request, std::move(ready)});
    prepare(pageSize, panel, look, made);
}

} // namespace LoginBackground
