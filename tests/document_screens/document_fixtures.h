#pragma once

// What the document pages show, read from the card as it draws itself: its lines (the runs of one
// row joined), the text beside a label, and the look of one text.

#include "composition/app_routes.h"
#include "records/documents/document_card.h"
#include "support/test_app.h"
#include "support/test_window.h"

#include <QStringList>
#include <any>
#include <memory>
#include <optional>

namespace DocumentFixtures {

using Painted = DocumentPainter::Painted;

// A window whose navigator answers the application's inner routes, starting on an empty page, with
// `route` pushed on it.
inline std::unique_ptr<TestWindow> openRoute(const QString &route, std::any argument,
                                             QSize size = QSize(1280, 800)) {
    auto screen = std::make_unique<TestWindow>(
        [](const RouteSettings &settings) {
            if (settings.name == QLatin1String("/start"))
                return Route(settings, [](QWidget *parent) { return new QWidget(parent); });
            return AppRoutes::onGenerateInnerRoute(settings);
        },
        QStringLiteral("/start"), size);
    screen->navigator()->pushNamed(route, std::move(argument));
    return screen;
}

inline DocumentCard *cardOf(const TestWindow &screen) {
    return screen.find<DocumentCard>(QStringLiteral("documentCard"));
}

// The card's texts with the runs of one row (a plain label and its bold value) joined.
inline QStringList linesOf(const DocumentCard *card) {
    QStringList lines;
    if (!card)
        return lines;
    const QList<Painted> painted = card->paintedTexts();
    QRectF previous;
    for (const Painted &text : painted) {
        const bool sameRow = !lines.isEmpty() && qAbs(text.rect.bottom() - previous.bottom()) < 1 &&
                             qAbs(text.rect.left() - (previous.right() - 1)) < 1.5;
        if (sameRow)
            lines.last() += text.text;
        else
            lines.append(text.text);
        previous = text.rect;
    }
    return lines;
}

inline std::optional<Painted> paintedText(const DocumentCard *card, const QString &text) {
    if (card)
        for (const Painted &painted : card->paintedTexts())
            if (painted.text == text)
                return painted;
    return std::nullopt;
}

// The text drawn on the label's row, right of it ("<none>" when there is none).
inline QString valueBeside(const DocumentCard *card, const QString &label) {
    const std::optional<Painted> found = paintedText(card, label);
    if (!found)
        return QStringLiteral("<no label>");
    for (const Painted &painted : card->paintedTexts())
        if (painted.text != label && qAbs(painted.rect.top() - found->rect.top()) < 1 &&
            painted.rect.left() > found->rect.left())
            return painted.text;
    return QStringLiteral("<none>");
}

} // namespace DocumentFixtures
