/*
 * Chooses who builds the bar over a page: the maker given to `setMaker`, or else a fallback that
 * shows the title and the page's actions. The maker is shared by the whole program, so it has to
 * be set before a page calls `make` to count for that page.
 */
#include "records/common/page_header.h"

#include "core/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Created on first use, so a maker can be set whatever the order in which static objects are
// initialised.
PageHeader::Maker &maker() {
    static PageHeader::Maker made;
    return made;
}

// A page outside the shell (a test of one page, a tool): its title, nothing the shell owns.
class TitleHeader : public PageHeader {
public:
    TitleHeader(PageHeaderFields fields, QWidget *parent)
        : PageHeader(parent)
        , m_fields(std::move(fields)) {
        setObjectName(QStringLiteral("pageTitleHeader"));
        auto *row = new QHBoxLayout(this);
        auto *title = new QLabel(m_fields.title, this);
        title->setObjectName(QStringLiteral("headerTitle"));
        title->setFont(AppTheme::pixelFont(title->font(), 18, QFont::DemiBold));
        row->addWidget(title, 1);
        for (QWidget *action : std::as_const(m_fields.actions))
            row->addWidget(action);
    }
    const PageHeaderFields &fields() const override { return m_fields; }
    // This row looks the same at both widths.
    void setWide(bool) override {}

private:
    PageHeaderFields m_fields;
};

} // namespace

void PageHeader::setMaker(Maker made) {
    maker() = std::move(made);
}

PageHeader *PageHeader::make(PageHeaderFields fields, QWidget *parent) {
    if (const Maker &made = maker())
        return made(std::move(fields), parent);
    return new TitleHeader(std::move(fields), parent);
}
