#pragma once

class ReportHandlerRegistry;

// Handlers of the class item-analysis reports (RDetay for questions 1-40, RDetay1 for
// 41-80, RDetay2 for 81-120): the key letters C1..C40 of the header, and per column the
// counters D01..D40 (right), Y01..Y40 (wrong) and B01..B40 (blank) over the printed rows.
//   RDetayStartPage            zeroes the counters and OCevap when the report starts;
//   RDetay[1|2]BeforePrint     C<k>: the key letter of the column's question;
//                              the data band: counts the row's answers;
//                              the summary: a column every student left blank shows
//                              no counts (questions beyond the exam's length).
class ItemCountHandlers {
public:
    static constexpr int Columns = 40;
    static void registerAll(ReportHandlerRegistry& handlers);
};
