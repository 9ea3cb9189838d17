#pragma once

class ReportDataRegistry;
class ReportHandlerRegistry;
class TDM;

// The data sets and before-print handlers every template of the program may use, wired to
// the data module: "Sorgu" (the shared query), "Ogrenci Bilgileri" and "Sınav Tanımları"
// (current record only), "ayar", "Frekans", "basarisizlar", "frdbOrtalama",
// "SinavKarsilartir", "YGS SNV TAN", "YKS_SINAV"; handlers RKarneBeforePrint,
// ROgrTSBeforePrint, RYGSK01BeforePrint (also fills the cards' "Yuzde<test>" cells),
// RYGSOGRTS1BeforePrint and the item-count handlers of the class item analysis
// (ItemCountHandlers).
class ReportModuleSetup {
public:
    static void registerAdapters(TDM& dm, ReportDataRegistry& data);
    static void registerHandlers(TDM& dm, ReportHandlerRegistry& handlers);
};
