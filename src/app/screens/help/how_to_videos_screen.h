#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

class AppScaffold;
class QToolButton;

// The page of "/how-to-videos": four built-in tutorial cards. It loads and sends nothing. A card
// whose entry has a video opens its address in the browser through the URL launcher; an entry
// without one says so on its card ("No video yet") and its open button stays disabled. None of
// the built-in entries has a video yet.
//
// Object names for tests: "tutorialCard" (property "tutorialTitle"), "tutorialTitle",
// "tutorialCategory", "tutorialDuration", "tutorialNoVideo", "tutorialOpenButton".
class HowToVideosScreen : public QWidget {
    Q_OBJECT
public:
    struct Tutorial {
        QString title;
        QString category;
        QString duration;
        QUrl video; // empty: none
    };

    static const QString routeName; // "/how-to-videos"

    explicit HowToVideosScreen(QWidget *parent = nullptr);
    // The page over other entries than the built-in ones.
    HowToVideosScreen(const QList<Tutorial> &entries, QWidget *parent);

    static const QList<Tutorial> &tutorials();

    AppScaffold *scaffold() const { return m_scaffold; }
    QList<QToolButton *> openButtons() const { return m_openButtons; }

private:
    QWidget *buildCard(const Tutorial &tutorial, QWidget *parent);
    QCoro::Task<> openVideo(QUrl video);

    AppScaffold *m_scaffold;
    QList<QToolButton *> m_openButtons;
};
