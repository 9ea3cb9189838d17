#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Classical item statistics of one test in one booklet: how hard each question was, how
// well it told strong students from weak ones, which options drew the students, and how
// reliable the test was as a whole. A student's score is the number of questions right
// among the questions analysed.
class ItemAnalysis {
public:
    static constexpr int kOptions = 5; // A to E
    static constexpr int kHistogramBins = 10;

    struct Item {
        int question = 0; // position in the key, from 1
        QChar key;
        // Share of students right (difficulty index p), 0..1.
        double difficulty = 0;
        // Upper 27 % minus lower 27 % by score; none with fewer than two students.
        std::optional<double> discrimination;
        // Correlation of being right with the score; none when everyone or no one was right
        // or all scores are equal.
        std::optional<double> pointBiserial;
        // Shares 0..1 of A..E, of blanks and of anything else (double marks).
        std::array<double, kOptions> optionShare{};
        double blankShare = 0;
        double invalidShare = 0;
        // "Negatif ayırt edicilik", "Düşük ayırt edicilik" or empty.
        QString warning;
    };

    struct Bin {
        QString label; // "%0-9" ... "%90-100" of the questions right
        int count = 0;
    };

    // `key`: one letter per question; a position holding anything but A..E (a cancelled
    // question) is left out. `answers`: one string per student, compared case-blind; a
    // missing position is a blank.
    static ItemAnalysis compute(const QString& key, const QStringList& answers);

    const QList<Item>& items() const { return m_items; }
    int students() const { return m_students; }
    double mean() const { return m_mean; }
    // Standard deviation of the scores over the students analysed (divided by n).
    double standardDeviation() const { return m_sd; }
    double median() const { return m_median; }
    // Kuder-Richardson 20; none with fewer than two questions or equal scores.
    std::optional<double> kr20() const { return m_kr20; }
    // Score distribution by the share of questions right, ten bins.
    const QList<Bin>& histogram() const { return m_histogram; }
    const QList<int>& scores() const { return m_scores; }

    // Below this the discrimination index is flagged as low.
    static constexpr double kLowDiscrimination = 0.20;

private:
    QList<Item> m_items;
    QList<int> m_scores;
    int m_students = 0;
    double m_mean = 0;
    double m_sd = 0;
    double m_median = 0;
    std::optional<double> m_kr20;
    QList<Bin> m_histogram;
};
