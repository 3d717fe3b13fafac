#pragma once

#include "records/documents/document_description.h"

// The page set-up of the generated documents (invoices, quotations, sheets, report tables): A4
// portrait with 32-point margins, sizes given in points, every gap placed by the document itself.
// Multi-page documents run on to further pages; sheets stay on one.
namespace AppPdfPageTheme {

constexpr qreal margin = 32;   // points, on all four sides
constexpr qreal textSize = 12; // points, where a text has no size of its own

inline DocumentDescription::PageSetup multiPage() {
    DocumentDescription::PageSetup page;
    page.marginPoints = margin;
    page.resolution = 72;
    page.blockSpacing = 0;
    page.textSize = textSize;
    return page;
}

inline DocumentDescription::PageSetup singlePage() {
    DocumentDescription::PageSetup page = multiPage();
    page.singlePage = true;
    return page;
}

} // namespace AppPdfPageTheme
