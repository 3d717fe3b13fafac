#pragma once

#include <QFrame>

// A small pop-up window under a field (above it when there is no room below) that closes on a
// click outside or Escape. Tab does not go round its content: it tells the owner, whose form goes
// on to its next field. It is shown without a nested event loop: the owner listens to closed().
class PickerPopup : public QFrame {
    Q_OBJECT

public:
    explicit PickerPopup(QWidget *owner);

    // Sizes the pop-up to its content, at least as wide as the anchor, and shows it there.
    void showUnder(QWidget *anchor);
    void setMaximumPopupHeight(int height) { m_maxHeight = height; }
    int maximumPopupHeight() const { return m_maxHeight; }

signals:
    void closed();
    // Tab (`next`) or Shift+Tab was pressed inside: the owner's field, not the pop-up, goes on.
    void tabbedOut(bool next);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_maxHeight = 0;
};
