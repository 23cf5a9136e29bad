#pragma once

#include "accounts/panelfile/panelfile.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace store {
class TDMod;
}

namespace accounts {

// The ImportOption bits an "Import..." button preselects. what: 0 the Zones
// tab's button, 1 the Areas tab's, 2 the Users tab's. Areas preselect nothing
// on models without area texts (types up to 3).
int preselectedOptions(int what, int panelType);

// The customer information file beside a chosen panel data file: the names
// to try, in order (the letter case of the ".cvd" first, then ".cif", then
// ".CIF"), and the name shown when none opens (the path before its ".cvd").
struct CifNames
{
    QStringList candidates;
    QString shown;
};
CifNames cifNamesFor(const QString &cvdPath);

// The station's 8-bit character set for panel texts: the value PanelCodePage
// of group Accounts in the settings file at settingsPath when it names a code
// page the import knows (874, 1250 to 1258), else the ANSI code page of the
// language in use (0 or 9: English).
int panelCodePage(const QString &settingsPath, quint16 language);

// What an import would do to the account's texts: how many change, and how
// many of those become empty.
struct TextChanges
{
    int changed = 0;
    int emptied = 0;
};
TextChanges countTextChanges(store::TDMod &dm, const QString &accountNo,
                             const PanelFileResult &texts);

// Writes the texts onto the account's Zones, Areas and Users rows by position
// (stored order), all in one unit of work: every chosen row changes, or none.
// Throws store::EStoreError; then nothing has changed. Afterwards the detail
// cursors show the new texts from their first row.
void writePanelTexts(store::TDMod &dm, const QString &accountNo, const PanelFileResult &texts);

// The import started by an "Import..." button of the account manager, on the
// account accountNo of model panelType: options dialog, file dialog, password
// when the file asks for one, then, when texts would change, a question
// naming how many (and how many become empty), then the rows. Every stop is
// shown and changes nothing. True when rows were rewritten.
bool runPanelImport(store::TDMod &dm, const QString &accountNo, int panelType, int what,
                    QWidget *parent = nullptr);

} // namespace accounts
