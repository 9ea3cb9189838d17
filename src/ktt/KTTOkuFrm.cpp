/*
 * Runs the KTT reading window's scanning and its actions on results. The constructor wires a
 * ScanSession whose start handler calls prepareScan and whose tick handler passes each frame to
 * readFrame. It then fills the selectors under ActionGuard and registers a ListRefresher on the
 * lesson, exam and student tables. readFrame reads a sheet and hands the decoded number, booklet
 * and answers to m_scorer, then either clears the student panel or shows the stored result through
 * showStored, which also draws the band picture and may play its sound. Deleting results stops
 * scanning first, re-scoring is refused while the session is busy, and most public slots forward
 * to the session.
 */
#include "KTTOkuFrm.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "KttReEvaluator.h"
#include "KttResultRow.h"
#include "KttSheetReader.h"
#include "ListRefresher.h"
#include "Query.h"
#include "ReadingStudents.h"
#include "ReadingWindowKit.h"
#include "ScanSession.h"
#include "SoundPlayer.h"
#include "StatusLamp.h"
#include "StudentWhereabouts.h"
#include "TDM.h"
#include "Table.h"
#include "TableModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {

// Handed to the session as its scan button's idle and scanning captions.
const QString kIdleCaption = QStringLiteral("TARAMAYI BAŞLAT");
const QString kScanCaption = QStringLiteral("TARAMAYI DURDUR");
// A tick waits this long for another station's write lock; the sheet under the camera is
// read again next second anyway, so the window never freezes for long.
constexpr int kTickWriteBudgetMs = 600;

} // namespace

TKTTOkuFrm::TKTTOkuFrm(TDM& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dm), m_scorer(dm, kTickWriteBudgetMs),
      m_students(new ReadingStudents(dm, this)) {
    setObjectName(QStringLiteral("KTTOkuFrm"));
    // Once a close is accepted the window deletes itself; closeEvent ignoring the close while the
    // session is busy is what keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("KTT Optik Form Okuma"));
    // Default base for the band sound files played in showStored; setProgramDir can replace it
    // afterwards.
    m_programDir = QCoreApplication::applicationDirPath();

    // The session must exist before buildUi, which places the session's device list, buttons,
    // views, status line and settings widgets into this window's layout.
    m_session = new ScanSession(dm, this);
    m_session->setScanCaptions(kIdleCaption, kScanCaption);
    // The start handler's return value is prepareScan's result; every frame of a tick goes to
    // readFrame.
    m_session->setStartHandler([this] { return prepareScan(); });
    m_session->setTickHandler([this](const cv::Mat& frame) { readFrame(frame); });

    buildUi();

    // Opening: the results show the chosen exam only (nothing before one is chosen), and the
    // branch list covers every class of the register.
    ActionGuard::run(this, [this] {
        applyResultFilter();
        fillLessons();
        fillExams();
        fillBranches();
    });
    refreshDevices();

    // An exam, lesson or student added in another window appears without choosing again.
    auto* lists = new ListRefresher(this, [this] { refreshLists(); });
    lists->watch(m_dm.TDersler());
    lists->watch(m_dm.TSnvTanim());
    lists->watch(m_dm.TOgrenci());
    lists->setHeld([this] { return m_session->isBusy(); });
}

TKTTOkuFrm::~TKTTOkuFrm() = default;

QString TKTTOkuFrm::folderEntryText() {
    return ScanSession::folderEntryText();
}

void TKTTOkuFrm::setSoundPlayer(SoundPlayer* player) {
    m_session->setSoundPlayer(player);
}

bool TKTTOkuFrm::isScanning() const {
    return m_session->isScanning();
}

bool TKTTOkuFrm::isCameraOn() const {
    return m_session->isCameraOn();
}

bool TKTTOkuFrm::isReEvaluating() const {
    return m_session->isBusy();
}

void TKTTOkuFrm::scanTick() {
    m_session->scanTick();
}

void TKTTOkuFrm::previewTick() {
    m_session->previewTick();
}

void TKTTOkuFrm::refreshDevices() {
    m_session->refreshDevices();
}

// ---------------------------------------------------------------------------------------
// Scan tick

void TKTTOkuFrm::readFrame(const cv::Mat& frame) {
    // Until an exam is chosen, frames are dropped and nothing is read or stored.
    if (!m_exam)
        return;
    const KttSheetRead read =
        KttSheetReader::read(frame, m_session->readSettings(), m_session->contrast());
    // Only Status::Sheet goes on to scoring; NoPicture and Uncertain have their own messages, and
    // any other status shows the zero-height message when read.zeroHeight is set, or else the
    // no-sheet message.
    if (read.status == KttSheetRead::Status::NoPicture) {
        m_session->showNoPicture();
        return;
    }
    if (read.status == KttSheetRead::Status::Uncertain) {
        m_session->showUncertain(read.view);
        return;
    }
    if (read.status != KttSheetRead::Status::Sheet) {
        if (read.zeroHeight)
            m_session->showZeroHeight();
        else
            m_session->showNoSheet();
        return;
    }
    // An empty image is passed first; read.view reaches showSheet only after a result is stored,
    // while the not-found path hands it to showNotStored instead.
    m_session->showSheet(cv::Mat());

    // Re-read from the exam table for each sheet, so a key corrected after the exam was chosen
    // scores this sheet.
    const KttExam exam = currentExam();
    m_booklet = read.decoded.booklet;
    m_answers = read.answers();
    // m_last keeps the latest outcome of either kind for lastResult().
    const KttStoreResult r = m_scorer.store(read.decoded.number, m_booklet, m_answers, exam, &read.evidence);
    m_numberText = r.numberText;
    m_last = r;
    if (r.status == KttStoreResult::Status::StudentNotFound) {
        // The previous student's name, photo and counts must not stand beside this sheet.
        clearStudent();
        QString text = r.numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı");
        // A chosen branch's item data is a string list with at least two entries; element 1 and
        // element 0 go to outsideChoice. When it returns a text, that text replaces the plain
        // not-found message. A number text that is not numeric reaches it as 0.
        if (hasBranch()) {
            const QStringList b = m_sube->currentData().toStringList();
            if (auto outside =
                    StudentWhereabouts::outsideChoice(m_dm, r.numberText.toInt(), b.at(1), b.at(0)))
                text = *outside;
        }
        m_nameLbl->setText(text);
        m_session->showNotStored(text, read.view);
        return;
    }
    showStored(r);
    // The note compares the booklet read from the sheet with the booklet the score was computed
    // for.
    m_session->showNote(ReadingWindowKit::bookletNote(m_booklet, r.score.booklet));
    m_session->showSheet(read.view);
}

void TKTTOkuFrm::clearStudent() {
    m_photo->clear();
    m_nameLbl->clear();
    m_noLbl->clear();
    m_classLbl->clear();
    m_answersLbl->clear();
    m_checkLbl->clear();
    m_bigAnswers->clear();
    m_bigCheck->clear();
    // The counters are reset to "0" rather than left blank.
    setCounters(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral("0"));
    m_bandPic->clear();
}

void TKTTOkuFrm::showChosenRow() {
    // While the session is busy the result table's cursor is being moved by the re-evaluation
    // loop, so no row is shown; reEvaluate shows the row itself afterwards.
    if (m_session->isBusy())
        return;
    const KttStoreResult r = KttResultRow::read(m_dm, *m_dm.TSnvSonuc());
    if (r.status == KttStoreResult::Status::Stored)
        showStored(r);
}

void TKTTOkuFrm::showStored(const KttStoreResult& r) {
    ReadingWindowKit::showPhoto(m_photo, r.photo);
    m_noLbl->setText(QString::number(r.ogrNo));
    m_nameLbl->setText(r.ad + QLatin1Char(' ') + r.soyad);
    m_classLbl->setText(r.sinif + QLatin1Char('-') + r.sube);

    const KttScore& s = r.score;
    m_bookletLbl->setText(s.booklet + QStringLiteral(" Kitapçığı S.No:"));
    m_answersLbl->setText(s.answers);
    m_keyLbl->setText(s.key);
    m_checkLbl->setText(s.check);
    m_bigAnswers->setText(s.answers);
    m_bigKey->setText(s.key);
    m_bigCheck->setText(s.check);
    setCounters(QString::number(s.ss), QString::number(s.d), QString::number(s.y),
                ReadingWindowKit::decimalText(s.n), ReadingWindowKit::decimalText(s.yuzde),
                ReadingWindowKit::decimalText(s.puan));
    showBand(r.band);

    Table& ayar = *m_dm.TAyar();
    // Sound needs a settings row whose Sesuyari text is exactly "True"; the comparison is case
    // sensitive, so "true" or "1" keeps it off.
    const bool soundOn = ayar.recordCount() > 0 &&
                         ayar.asString(QStringLiteral("Sesuyari")) == QLatin1String("True");
    // Only a new record sounds, so a sheet left under the camera is heard once.
    if (soundOn && r.appended && r.band != KttBand::None && m_session->soundPlayer())
        m_session->soundPlayer()->play(QDir(m_programDir).filePath(KttBands::soundFile(r.band)));
}

void TKTTOkuFrm::showBand(KttBand band) {
    // Cleared first, so KttBand::None, an empty settings table or a blob that fails to load all
    // leave the picture blank.
    m_bandPic->clear();
    if (band == KttBand::None)
        return;
    Table& ayar = *m_dm.TAyar();
    if (ayar.recordCount() == 0)
        return;
    QPixmap pic;
    pic.loadFromData(ayar.asBlob(KttBands::pictureField(band)));
    if (!pic.isNull())
        m_bandPic->setPixmap(
            pic.scaled(m_bandPic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TKTTOkuFrm::setCounters(const QString& ss, const QString& d, const QString& y,
                             const QString& n, const QString& yuzde, const QString& puan) {
    m_ssLbl->setText(ss);
    m_dLbl->setText(d);
    m_yLbl->setText(y);
    m_nLbl->setText(n);
    m_yuzdeLbl->setText(yuzde);
    m_puanLbl->setText(puan);
}

// ---------------------------------------------------------------------------------------
// Result actions

void TKTTOkuFrm::deleteOne() {
    if (!checkLessonAndExam())
        return;
    // Scanning stops even when the operator then refuses the question.
    m_session->stopScanning();
    Table& results = *m_dm.TSnvSonuc();
    // Nothing is deleted on an empty table or when no row is current (recNo below 0).
    if (results.recordCount() == 0 || results.recNo() < 0)
        return;
    const QString text = results.asString(QStringLiteral("Ad")) + QLatin1Char(' ') +
                         results.asString(QStringLiteral("Soyad")) +
                         QStringLiteral(" Adlı Öğrencinin Sınav Kaydı Silinecek Eminmisiniz ?");
    if (!DialogService::instance().question(this, QStringLiteral("Onay"), text))
        return;
    results.remove();
}

void TKTTOkuFrm::deleteAll() {
    if (!checkLessonAndExam())
        return;
    m_session->stopScanning();
    // Code and lesson are taken before the question, so the delete uses the choices that were on
    // screen when it was asked.
    const QString code = m_exam->code;
    const QString lesson = m_ders->currentText();
    if (!DialogService::instance().question(
            this, QStringLiteral("Onay"),
            code + QStringLiteral("Nolu Sınavda TÜM Öğrenciler Silinecek Eminmisiniz ?")))
        return;
    Table& results = *m_dm.TSnvSonuc();
    // An unsaved edit of the current row is dropped before the SQL delete runs; refresh then
    // reloads the table without the deleted rows.
    if (results.state() != Table::State::Browse)
        results.cancel();
    // Every branch of the exam goes, whatever branch the grid shows.
    Query& q = *m_dm.Query1();
    q.close();
    q.clear();
    // For example, code 12 with lesson Matematik removes every row with SinavKd 12 and Ders
    // Matematik, whatever its branch.
    q.add(QStringLiteral("Delete From SnvSonuc Where(SinavKd = :kod)"));
    q.add(QStringLiteral("And (Ders= :ders)"));
    q.bindValue(QStringLiteral(":kod"), code);
    q.bindValue(QStringLiteral(":ders"), lesson);
    q.execute();
    results.refresh();
}

void TKTTOkuFrm::reEvaluate() {
    if (m_session->isBusy())
        return;
    if (!checkLessonAndExam())
        return;
    const KttExam exam = currentExam();
    Table& results = *m_dm.TSnvSonuc();
    applyResultFilter(); // never re-score anything but this exam's listed results
    // The loop walks every row; afterwards the row the operator was on is shown re-scored.
    const QVariant current =
        results.recNo() >= 0 ? results.value(QStringLiteral("OgrNo")) : QVariant();

    int count = 0;
    // With no rows the range becomes 0..1, because a 0..0 range would make QProgressBar show a
    // busy indicator instead of a count.
    m_progress->setRange(0, std::max(1, results.recordCount()));
    // count is captured by reference and set from KttReEvaluator::run's return value. If the
    // remembered student's row is no longer found afterwards, nothing is shown.
    m_session->runExclusive({m_ders, m_sinav, m_sube, m_deleteBtn, m_deleteAllBtn, m_reEvalBtn},
                            m_progress, [&](const ScanSession::Progress& progress) {
                                count = KttReEvaluator::run(results, exam, progress);
                            });
    if (current.isValid() && results.locate(QStringLiteral("OgrNo"), {current}))
        showChosenRow();
    m_session->setStatus(ReadingWindowKit::reScoredText(count, true));
}

void TKTTOkuFrm::toggleBigPanel() {
    if (m_bigPanel->isVisible()) {
        m_bigPanel->hide();
        return;
    }
    // Sized to its strings before being placed at the preview's top-left, mapped into window
    // coordinates. raise is needed because the panel is a child of the window outside any layout
    // and must sit above the views.
    m_bigPanel->adjustSize();
    m_bigPanel->move(m_session->preview()->mapTo(this, QPoint(0, 0)));
    m_bigPanel->raise();
    m_bigPanel->show();
}

void TKTTOkuFrm::message(const QString& text) {
    DialogService::instance().information(this, windowTitle(), text);
}

// ---------------------------------------------------------------------------------------
// Window events

bool TKTTOkuFrm::eventFilter(QObject* watched, QEvent* event) {
    // Filters on these two labels are installed in buildUi; a press on either toggles the panel
    // and is consumed by returning true.
    if ((watched == m_ruler || watched == m_bookletLbl) &&
        event->type() == QEvent::MouseButtonPress) {
        toggleBigPanel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TKTTOkuFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Each activation refreshes the device list (the selectors follow through their
    // ListRefresher); a running session keeps its device.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_session->isBusy())
        refreshDevices();
}

void TKTTOkuFrm::closeEvent(QCloseEvent* event) {
    if (m_session->isBusy()) {
        event->ignore(); // the loop still walks the results; closing waits for its end
        return;
    }
    ActionGuard::run(this, [this] {
        m_session->shutdown();
        // This window's filter on the results; the shared table goes back to showing every row.
        m_dm.TSnvSonuc()->setFiltered(false);
    });
    // Accepted only after the session is shut down and the filter is cleared; WA_DeleteOnClose
    // then deletes the window.
    event->accept();
}
