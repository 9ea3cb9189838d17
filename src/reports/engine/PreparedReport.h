#pragma once

#include "PreparedPage.h"

#include <QStringList>
#include <vector>

// The result of ReportEngine::prepare: pages ready to paint or export.
struct PreparedReport {
    QString name;
    std::vector<PreparedPage> pages;
    // Expression and handler problems met while preparing (the report still printed).
    QStringList errors;
    bool cancelled = false;

    int pageCount() const { return int(pages.size()); }
    // Pages (from 0) holding `text` (case-insensitive, Turkish letters folded).
    QList<int> find(const QString& text) const;
};
