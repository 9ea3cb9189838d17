#include "SmsBusyBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

SmsBusyBar::SmsBusyBar(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("İptal"), this)) {
    setObjectName(QStringLiteral("SmsBusyBar"));
    m_cancel->setObjectName(QStringLiteral("BtnIptal"));
    m_bar->setRange(0, 0); // moving, no percentage: the gateway gives no progress
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(14);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_text);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &SmsBusyBar::cancelRequested);
    // The bar keeps its place while hidden, so a fixed-size window does not squeeze.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void SmsBusyBar::start(const QString& text) {
    m_running = true;
    m_text->setText(text);
    m_cancel->setEnabled(true);
    show();
}

void SmsBusyBar::stop() {
    m_running = false;
    hide();
}
