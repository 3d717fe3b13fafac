#pragma once

#include <functional>

class QWidget;

// Starts a page's load once the page has been drawn: `start` runs on the event loop's turn after
// each showing of `page` until it answers true (it answers false while the page does not yet sit
// under the provider scope, so the next showing tries again).
void loadAfterFirstFrame(QWidget *page, std::function<bool()> start);
