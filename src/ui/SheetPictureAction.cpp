/*
 * Builds the "Formu Göster" action for result grids. attach adds a context-menu entry and Ctrl+F
 * to a view, and when triggered it asks a RowSource for the chosen row. currentResult makes such a
 * source from a result table, pairing SheetPictureStore's key for the current record with a title
 * that titleOf builds from the record's fields. show looks up the pictures under that key through
 * TDM and either opens a non-modal SheetPictureDialog or reports that there are none.
 */
#include "SheetPictureAction.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "ProgramLocale.h"
#include "SheetPictureDialog.h"
#include "TDM.h"
#include "Table.h"

#include <QAbstractItemView>
#include <QAction>

namespace {

// Invalid, null or blank values give an empty text, so titleOf drops that score. Other values show
// with two decimals in the program locale without grouping; for example, 1234.5 becomes "1234,50"
// under a comma-decimal locale.
QString scoreText(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    QLocale locale = ProgramLocale::locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v.toDouble(), 'f', 2);
}

} // namespace

QString SheetPictureAction::noPictureText() {
    return QStringLiteral("Bu sonucun form resmi yok.");
}

QString SheetPictureAction::noRowText() {
    return QStringLiteral("Formunu görmek istediğiniz sonucu listeden seçiniz.");
}

QString SheetPictureAction::titleOf(const QString& family,
                                    const std::function<QVariant(const QString&)>& field) {
    const auto text = [&field](const char* name) {
        return field(QString::fromLatin1(name)).toString().trimmed();
    };
    // Only KTT uses different field names: Ad and SinavAd where other families read AD and
    // Sinavad. It also puts the Ders field in front of the exam.
    const bool ktt = family == QLatin1String("KTT");
    const QString name = (ktt ? text("Ad") : text("AD")) + QLatin1Char(' ') + text("Soyad");
    QString exam = ktt ? text("SinavAd") : text("Sinavad");
    // Falls back to SinavKd when the exam name is blank.
    if (exam.isEmpty())
        exam = text("SinavKd");
    if (ktt)
        exam = text("Ders") + QStringLiteral(" – ") + exam;
    QStringList scores;
    // KTT shows one score and YGS six; any other family shows TYT, SAY, EA and SOZ, with SOZ
    // labelled "SÖZ".
    const QList<QPair<const char*, QString>> fields =
        ktt ? QList<QPair<const char*, QString>>{{"Puan", QStringLiteral("Puan")}}
        : family == QLatin1String("YGS")
            ? QList<QPair<const char*, QString>>{{"YGS1", QStringLiteral("YGS1")},
                                                 {"YGS2", QStringLiteral("YGS2")},
                                                 {"YGS3", QStringLiteral("YGS3")},
                                                 {"YGS4", QStringLiteral("YGS4")},
                                                 {"YGS5", QStringLiteral("YGS5")},
                                                 {"YGS6", QStringLiteral("YGS6")}}
            : QList<QPair<const char*, QString>>{{"TYT", QStringLiteral("TYT")},
                                                 {"SAY", QStringLiteral("SAY")},
                                                 {"EA", QStringLiteral("EA")},
                                                 {"SOZ", QStringLiteral("SÖZ")}};
    for (const auto& [f, label] : fields) {
        const QString v = scoreText(field(QString::fromLatin1(f)));
        if (!v.isEmpty())
            scores << label + QStringLiteral(": ") + v;
    }
    // The score part is appended only when at least one score is non-blank. Otherwise the title
    // ends after the exam.
    QString title = QStringLiteral("%1 (No %2) — %3").arg(name, text("OgrNo"), exam);
    if (!scores.isEmpty())
        title += QStringLiteral(" — ") + scores.join(QStringLiteral("  "));
    return title;
}

SheetPictureAction::RowSource SheetPictureAction::currentResult(Table* results,
                                                                const QString& family) {
    // The row is read when the action fires, not when the source is made, so it follows the grid's
    // current record at that moment. A null, closed or empty table, or no current record, gives
    // nullopt.
    return [results, family]() -> std::optional<Row> {
        if (!results || !results->isOpen() || results->recordCount() == 0 || results->recNo() < 0)
            return std::nullopt;
        const auto field = [results](const QString& name) {
            // A field absent from this table reads as an invalid QVariant, which becomes empty
            // text, so one lambda serves every family's columns.
            return results->fieldIndex(name) >= 0 ? results->value(name) : QVariant();
        };
        return Row{SheetPictureStore::resultKey(family, field), titleOf(family, field)};
    };
}

void SheetPictureAction::show(QWidget* parent, TDM& dm, const Row& row) {
    const QList<SheetPictureStore::Picture> pictures = dm.pictures()->pictures(row.key);
    if (pictures.isEmpty()) {
        DialogService::instance().information(parent, text(), noPictureText());
        return;
    }
    // WA_DeleteOnClose frees the dialog on close, and Qt::Window gives it its own frame, so each
    // trigger opens another dialog beside the grid.
    auto* dialog = new SheetPictureDialog(row.title, pictures, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlag(Qt::Window);
    dialog->show();
}

QAction* SheetPictureAction::attach(QAbstractItemView* view, TDM& dm, RowSource chosen) {
    auto* action = new QAction(text(), view);
    action->setObjectName(QStringLiteral("actFormuGoster"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // WidgetShortcut limits Ctrl+F to times when the view itself has the focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(action);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // dm is captured by reference, so the TDM must outlive the view.
    QObject::connect(action, &QAction::triggered, view, [view, &dm, chosen] {
        ActionGuard::run(view, [&] {
            if (const std::optional<Row> row = chosen())
                show(view->window(), dm, *row);
            else
                DialogService::instance().information(view->window(), text(), noRowText());
        });
    });
    return action;
}
