#pragma once

#include "MockExamReadingWindow.h"

#include <optional>
#include <utility>

class Table;
class TDM;

// The half of a mock-exam reading window that every family keeps alike with its own types:
// the exam last found, the sheet just read, the last stored result and the scorer that
// stores it. `Exam` has find(dm, sinif, code), `sinif` and `code`; `Read` a `status` of
// `Read::Status` (Sheet, NoSheet, Uncertain, NoPicture and the family's refusal) and the
// decoded booklet; `Scorer` a constructor (dm, write budget) and setStudents(); `StoreResult`
// a `status` (Stored, StudentNotFound) and the decoded number's text.
template <class Exam, class Read, class Scorer, class StoreResult>
class MockExamFamilyWindow : public MockExamReadingWindow {
public:
    // What the last tick that found a sheet did.
    typename Read::Status lastReadStatus() const { return m_lastStatus; }
    const StoreResult& lastResult() const { return m_last; }

protected:
    // A tick waits this long for another station's write lock; the sheet under the camera
    // is read again next second anyway, so the window never freezes for long.
    static constexpr int kTickWriteBudgetMs = 600;

    MockExamFamilyWindow(TDM& dm, const Family& family, QWidget* parent)
        : MockExamReadingWindow(dm, family, parent), m_scorer(dm, kTickWriteBudgetMs) {}

    std::optional<ExamKey> loadExam(int sinif, const QString& code) override {
        std::optional<Exam> found = Exam::find(dm(), sinif, code);
        if (!found)
            return std::nullopt;
        m_exam = std::move(found);
        return ExamKey{m_exam->sinif, m_exam->code};
    }
    void setStudents(Table* students) override { m_scorer.setStudents(students); }

    // The read kept for storeSheet(); `refused` is the family's status for a sheet of the
    // right shape that this window may not read.
    FrameRead keep(Read read, typename Read::Status refused) {
        m_read = std::move(read);
        if (m_read.status != Read::Status::NoPicture && m_read.status != Read::Status::NoSheet)
            m_lastStatus = m_read.status;
        return frameRead(m_read, refused);
    }
    // The store's result kept and, when stored, shown; `usedBooklet` is the booklet whose
    // keys scored the sheet.
    Stored kept(const StoreResult& r, const QString& usedBooklet) {
        m_last = r;
        const bool found = r.status == StoreResult::Status::Stored;
        if (found)
            showStored(r);
        return {found, r.numberText, m_read.decoded.booklet, usedBooklet};
    }
    virtual void showStored(const StoreResult& r) = 0;

    Scorer m_scorer;
    std::optional<Exam> m_exam;
    Read m_read;

private:
    StoreResult m_last;
    typename Read::Status m_lastStatus = Read::Status::NoSheet;
};
