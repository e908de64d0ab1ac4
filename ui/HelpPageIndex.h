#pragma once

#include "foundation/HelpPage.h"

#include <QString>
#include <memory>
#include <vector>

// Pages end through destroy(), as every reflected object.
struct HelpPageDestroy {
    void operator()(HelpPage* page) const { page->destroy(); }
};
using HelpPagePtr = std::unique_ptr<HelpPage, HelpPageDestroy>;
using HelpPageList = std::vector<HelpPagePtr>;

// Appends one page per child element of the index file's root, whatever the child's name,
// with "fileName" and "title" from its attributes (missing ones stay empty). A missing,
// empty or malformed file appends nothing.
void loadHelpPageIndex(HelpPageList& pages, const QString& path);
// Replaces the index file with a root "HelpPages" holding one "HelpPage" per page, in list
// order, as rapidxml prints it. A failed write is logged, leaves the old file and gives false.
bool saveHelpPageIndex(const HelpPageList& pages, const QString& path);
