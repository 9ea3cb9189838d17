#include "ProgramLocale.h"

void ProgramLocale::install() {
    QLocale::setDefault(locale());
}
