#pragma once

#include "ReportTemplate.h"

#include <QUndoCommand>
#include <functional>

// One edit of the designer: the template before and after it. Templates are small value
// types, so keeping both whole is simpler and safer than undoing each kind of change by
// hand. Edits with the same merge key in a row (typing into one text, nudging with the
// arrow keys) become one step of the undo history.
class TemplateEditCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const ReportTemplate&)>;

    TemplateEditCommand(const QString& text, ReportTemplate before, ReportTemplate after,
                        Apply apply, const QString& mergeKey = {});

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    ReportTemplate m_before;
    ReportTemplate m_after;
    Apply m_apply;
    QString m_mergeKey;
};
