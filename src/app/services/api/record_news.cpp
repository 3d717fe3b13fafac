#include "services/api/record_news.h"

RecordNews &RecordNews::instance() {
    static RecordNews news;
    return news;
}

void RecordNews::tell(Records records) {
    emit instance().changed(records);
}
