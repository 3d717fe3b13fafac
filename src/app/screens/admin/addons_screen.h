#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

class QGridLayout;

// One add-on of the catalogue (resources/data/addons.json): its title and its page on the shop.
struct AddonEntry {
    QString title;
    QUrl page;
};

// The page of "/addons": the add-on catalogue as a grid of cards, 4 columns from 1200 pixels of
// width, 3 from 800, 2 from 600, else 1, 24 pixels apart, each card 0.85 as wide as tall: a grey
// picture box, the title (at most two lines) and "GET IT NOW", which opens the add-on's page in the
// browser when the URL launcher can open it. Only the catalogue's own https addresses on its one
// host are ever launched. Sends nothing to the REST server.
//
// Object names: "addonsScreen", "addonCard" (with the property "addonTitle"), "addonTitle",
// "addonLink".
class AddonsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AddonsScreen(QWidget *parent = nullptr);

    // The catalogue, or none when the resource cannot be read.
    static const QList<AddonEntry> &catalogue();
    // The columns for a grid this wide.
    static int columnsFor(int width);
    int columns() const { return m_columns; }

    static QCoro::Task<> launch(QUrl page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut(int width);

    QWidget *m_grid = nullptr;
    QGridLayout *m_layout = nullptr;
    QList<QWidget *> m_cards;
    int m_columns = 0;
    int m_width = -1;
};
