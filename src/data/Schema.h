#pragma once

#include "TableDef.h"

#include <QList>

// The program's 21 tables (the 19 of the data module, the SMS sending record and the sheet
// pictures) with their fields in order, and the row orders behind the index names the windows open
// them with:
//   Ogrenci  "IDXRef"     -> REF            (order of entry; imports enter class by class)
//   SnvSonuc "IDXRef"     -> REF            (order of reading)
//   SnvTanim "IDXSinavKD" -> SinavKd
//   Frekans  "IDXFr"      -> KT, SoruNo     (booklet, then question)
// Rows that tie keep their order of entry.
// Result tables carry a unique identity (TableDef::identity):
//   SnvSonuc: SinavKd, Ders, OgrNo      YGSSONUC, YKSSONUC: SinavKd, Sinif, OgrNo
//   SONUCFORM: Aile, SinavKd, Ders, Sinif, OgrNo, Yarim (the picture of a result's sheet)
class Schema {
public:
    static const QList<TableDef>& tables();
    // Definition of a table by name (case-insensitive); DataError when unknown.
    static const TableDef& table(const QString& name);
};
