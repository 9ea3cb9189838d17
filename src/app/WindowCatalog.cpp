/*
 * Fills the registry with one row per control and exam family. Each row holds the object name used
 * to find an already open window, where the window is placed, and a lambda that builds the window
 * from the WindowContext. Definitions, Reading and Reports have rows for each of Ktt, Ygs and Yks.
 * Settings, Students, the SMS entries and AnswerForms use Any. WindowRegistry::find prefers an
 * exact family over Any, so with Ygs chosen, Reports opens "YGSRAP" and Settings falls back to
 * "Ayar".
 */
#include "WindowCatalog.h"

#include "KTTOkuFrm.h"
#include "KTTSNVFRM.h"
#include "TAyar.h"
#include "TFormlar.h"
#include "TKTTRAPFrm.h"
#include "TOgrFrm.h"
#include "TSMSKullanicifrm.h"
#include "TSMSgonderim.h"
#include "TSmsSablon.h"
#include "TYGSOku.h"
#include "TYGSRAP.h"
#include "TYGSSNV.h"
#include "TYKSOku.h"
#include "TYKSSNV.h"
#include "TYKSRAP.h"
#include "WindowRegistry.h"

// One line per window:
//   r.add(<control>, <family>, "<object name>", <placement>,
//         [](const WindowContext& c) { return new TWindow(*c.dm); });
// A control (or SMS menu entry) without a row for the chosen family is not shown.
void WindowCatalog::fill(WindowRegistry& r) {
    using B = MainButton;
    using F = WindowFamily;
    using P = WindowPlacement;

    // Any rows serve every family because no exact row exists for these controls. A later add with
    // the same control and family would replace this row rather than add a second one.
    r.add(B::Settings, F::Any, "Ayar", P::CentredWindow,
          [](const WindowContext& c) { return new TAyar(*c.dm); });
    r.add(B::Definitions, F::Ktt, "KTTSNVFRM", P::MaximisedChild,
          [](const WindowContext& c) { return new TKTTSNVFRM(*c.dm); });
    // This factory needs the program folder as well as the data module, so it builds the window
    // first and sets the folder before returning it. The main window therefore gets a window that
    // already knows its folder when it shows it.
    r.add(B::Reading, F::Ktt, "KTTOkuFrm", P::CentredWindow, [](const WindowContext& c) {
        auto* w = new TKTTOkuFrm(*c.dm);
        w->setProgramDir(c.programDir);
        return w;
    });
    // Reports follows the same pattern as Definitions and Reading: one row per family, each with
    // its own object name. A window opened for one family is never found again under another
    // family's name.
    r.add(B::Reports, F::Ktt, "KTTRAPFrm", P::MaximisedChild,
          [](const WindowContext& c) { return new TKTTRAPFrm(*c.dm); });
    r.add(B::Definitions, F::Ygs, "YGSSNV", P::MaximisedChild,
          [](const WindowContext& c) { return new TYGSSNV(*c.dm); });
    r.add(B::Reading, F::Ygs, "YGSOku", P::CentredWindow,
          [](const WindowContext& c) { return new TYGSOku(*c.dm); });
    r.add(B::Definitions, F::Yks, "YKSSNV", P::MaximisedChild,
          [](const WindowContext& c) { return new TYKSSNV(*c.dm); });
    r.add(B::Reading, F::Yks, "YKSOku", P::CentredWindow,
          [](const WindowContext& c) { return new TYKSOku(*c.dm); });
    r.add(B::Reports, F::Ygs, "YGSRAP", P::MaximisedChild,
          [](const WindowContext& c) { return new TYGSRAP(*c.dm); });
    r.add(B::Reports, F::Yks, "YKSRAP", P::MaximisedChild,
          [](const WindowContext& c) { return new TYKSRAP(*c.dm); });
    // Unlike the other factories, this one passes the data module pointer itself rather than
    // dereferencing it.
    r.add(B::Students, F::Any, "OgrFrm", P::MaximisedChild,
          [](const WindowContext& c) { return new TOgrFrm(c.dm); });
    r.add(B::SmsUser, F::Any, "SMSKullanicifrm", P::CentredWindow,
          [](const WindowContext& c) { return new TSMSKullanicifrm(*c.dm); });
    r.add(B::SmsTemplates, F::Any, "SmsSablon", P::CentredWindow,
          [](const WindowContext& c) { return new TSmsSablon(*c.dm); });
    r.add(B::SmsSend, F::Any, "SMSgonderim", P::MaximisedChild,
          [](const WindowContext& c) { return new TSMSgonderim(*c.dm); });
    // The main window opens the student query before it shows the window.
    r.add(B::AnswerForms, F::Any, "Formlar", P::MaximisedChild,
          [](const WindowContext& c) { return new TFormlar(*c.dm, c.programDir); });
}
