/*
 * Each designer edit is kept as a whole template before and after it, and undo and redo pass one
 * of the two to the apply callback. Edits in a row with the same non-empty merge key fold into one
 * step.
 */
#include "TemplateEditCommand.h"

namespace {
constexpr int kMergeableId = 0x5245; // any fixed number; the merge key tells edits apart
}

TemplateEditCommand::TemplateEditCommand(const QString& text, ReportTemplate before,
                                         ReportTemplate after, Apply apply, const QString& mergeKey)
    : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
      m_apply(std::move(apply)), m_mergeKey(mergeKey) {}

void TemplateEditCommand::undo() {
    m_apply(m_before);
}

void TemplateEditCommand::redo() {
    m_apply(m_after);
}

// An empty key gives -1, which QUndoStack never merges. Every keyed command shares one id, so the
// key test in mergeWith decides.
int TemplateEditCommand::id() const {
    return m_mergeKey.isEmpty() ? -1 : kMergeableId;
}

bool TemplateEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* edit = dynamic_cast<const TemplateEditCommand*>(other);
    if (edit == nullptr || edit->m_mergeKey != m_mergeKey)
        return false;
    // The command keeps its own before state, so undoing the merged step restores the template as
    // it was before the first edit.
    m_after = edit->m_after;
    return true;
}
