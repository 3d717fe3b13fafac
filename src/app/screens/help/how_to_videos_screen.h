#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class AppScaffold;
class QToolButton;

// The page of "/how-to-videos": four built-in tutorial cards. It loads and sends nothing; a
// card's open button only says which tutorial would play.
//
// Object names for tests: "tutorialCard" (property "tutorialTitle"), "tutorialTitle",
// "tutorialCategory", "tutorialDuration", "tutorialOpenButton".
class HowToVideosScreen : public QWidget {
    Q_OBJECT
public:
    struct Tutorial {
        QString title;
        QString category;
        QString duration;
    };

    static const QString routeName; // "/how-to-videos"

    explicit HowToVideosScreen(QWidget *parent = nullptr);

    static const QList<Tutorial> &tutorials();

    AppScaffold *scaffold() const { return m_scaffold; }
    QList<QToolButton *> openButtons() const { return m_openButtons; }

private:
    QWidget *buildCard(const Tutorial &tutorial, QWidget *parent);

    AppScaffold *m_scaffold;
    QList<QToolButton *> m_openButtons;
};
