#pragma once

#include <QString>
#include <optional>

class TDM;

// Where a student whose sheet was refused actually is: a number that is in the register but
// outside the class or branch chosen in a reading window is a different mistake from an
// unknown number (the wrong branch chosen, or a sheet of another class in the pile), and the
// operator is told which. Reads the register through a query of its own, so the shared
// student table and its filter stay as the window set them.
class StudentWhereabouts {
public:
    // The text for a student who exists but lies outside the choice: "123 Nolu öğrenci seçili
    // şubede değil" with a branch chosen, "123 Nolu öğrenci seçili sınıfta değil" with only a
    // class chosen. Nothing when the number is not in the register or the student is inside
    // the choice. An empty `sinif` or `sube` means that it was not chosen.
    static std::optional<QString> outsideChoice(TDM& dm, int ogrNo, const QString& sinif,
                                                const QString& sube);
};
