/*
 * Holds the program-wide dialog service: the one installed with setInstance, otherwise a Qt-backed
 * default built on first use.
 */
#include "DialogService.h"

#include "QtDialogService.h"

namespace {
DialogService* g_service = nullptr;
}

DialogService::~DialogService() = default;

DialogService::Answer DialogService::questionForAll(QWidget* parent, const QString& title,
                                                    const QString& text) {
    // The base version offers no "all" answers, so a caller like AnswerForAll is asked every time.
    return question(parent, title, text) ? Answer::Yes : Answer::No;
}

DialogService& DialogService::instance() {
    if (g_service)
        return *g_service;
    static QtDialogService qtService;
    return qtService;
}

// Passing nullptr goes back to the Qt default.
void DialogService::setInstance(DialogService* service) {
    g_service = service;
}
