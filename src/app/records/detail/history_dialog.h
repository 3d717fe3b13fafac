#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The frame of a dialog listing what was paid against one record, described by its differences:
// a bold title with a close button ("historyTitle", "historyClose"), a divider, an optional
// heading ("historyHeading"), and a body that shows a progress ring ("historyProgress") until the
// dialog's answer replaces it. Once placed (under the provider scope) the frame calls `start`,
// where a dialog asks for its history.
class HistoryDialog : public QWidget {
    Q_OBJECT
public:
protected:
    // `title` may be set later (setTitle); `heading` stands centred under the divider (empty:
    // none); with `wraps` the title and the labels of `label` wrap.
    HistoryDialog(const char *objectName, int width, int spacing, const QString &title,
                  const QString &heading, bool wraps, QWidget *parent);

    // Asks for the history; called once, after the dialog is placed.
    virtual void start() = 0;

    QVBoxLayout *column() const { return m_column; }
    QVBoxLayout *body() const { return m_body; }
    void setTitle(const QString &title);
    // Empties the body for the answer.
    void clearBody();
    // A centred line of text in the body, named `name`.
    QLabel *addNote(const QString &text, const char *name);
    // A label of the dialog: `style` (theme tokens) and its object name.
    QLabel *label(const QString &text, const QString &style, const QString &name,
                  QWidget *parent) const;

private:
    bool m_wraps = false;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_column = nullptr;
    QVBoxLayout *m_body = nullptr;
};
