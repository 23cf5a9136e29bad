/*
 * Shows the IP transmitters of one account as a read-only grid above a form of hex-only fields,
 * with New, Save and Delete buttons. reload() reads the account's rows from TransmitterStore into
 * m_rows and rebuilds the grid from them in the same order, so a grid row's index is its index in
 * m_rows, which selected() relies on. A change of selection runs showRow(), which copies the
 * chosen row, or a blank one, into the form and then reapplies the rights. Save and delete build
 * or pick a row through fromForm() and selected(), write it, emit the data module's
 * transmittersChanged and reload.
 */
#include "accounts/transmitterspage.h"

#include "core/guarded.h"
#include "core/messages.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "store/errors.h"
#include "store/tdmod.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The order here is the order of the cells built in reload(), and the count matches the five
// columns the grid is created with.
const char *const kColumns[] = {"Line Prefix", "Transmitter Account", "AES Key",
                                "Encryption Required", "Supervision (min)"};
// Words other windows show too, looked up through this table so that they
// keep their one translation.
const char *const kNew = "New", *const kSave = "Save", *const kDelete = "Delete",
                  *const kYes = "Yes", *const kNo = "No";
// Indexed in step with the fields array in the constructor: one caption each for the line prefix,
// account, key and supervision fields.
const char *const kCaptions[] = {"Line prefix:", "Transmitter account:", "AES key (hex):",
                                 "Supervision interval (minutes, 0 = none):"};

// The validator accepts hex digits only, in either case, and also accepts an empty field; the
// length limit comes from setMaxLength, not from the pattern.
QLineEdit *hexEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), e));
    return e;
}

} // namespace

TransmittersPage::TransmittersPage(store::TDMod &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TransmittersPage"));
    // Five columns, one for each entry in kColumns.
    grid = new QTableWidget(0, 5, this);
    grid->setObjectName(QStringLiteral("grdTransmitters"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid only displays rows; every change goes through the form below it.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Selecting a row is what fills the form.
    connect(grid, &QTableWidget::itemSelectionChanged, this, &TransmittersPage::showRow);

    edLinePrefix = hexEdit(this, "edLinePrefix", 6);
    edTxAccount = hexEdit(this, "edTxAccount", 16);
    // Sixty-four hex digits is 256 bits: reload() reports four bits per stored key character, so a
    // 32-digit key shows as "set (128-bit)".
    edKey = hexEdit(this, "edKey", 64);
    edKey->setEchoMode(QLineEdit::Password);
    cbAcceptPlain = new QCheckBox(this);
    cbAcceptPlain->setObjectName(QStringLiteral("cbAcceptPlain"));
    lblPlainWarning = new QLabel(this);
    lblPlainWarning->setObjectName(QStringLiteral("lblPlainWarning"));
    lblPlainWarning->setWordWrap(true);
    lblPlainWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    connect(cbAcceptPlain, &QCheckBox::toggled, this, &TransmittersPage::showPlainWarning);
    // Both the check box and typing in the key rerun the enabling of the check box and the showing
    // of the warning.
    connect(edKey, &QLineEdit::textChanged, this, &TransmittersPage::showPlainWarning);
    seSuperviseMins = new QSpinBox(this);
    seSuperviseMins->setObjectName(QStringLiteral("seSuperviseMins"));
    // Zero is a valid value and is shown as "none" in the list.
    seSuperviseMins->setRange(0, store::TransmitterStore::kMaxSuperviseMins);

    // Kept so that showPlainWarning() can hide the warning's row.
    auto *form = m_form = new QFormLayout;
    QWidget *fields[] = {edLinePrefix, edTxAccount, edKey, seSuperviseMins};
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(this);
        caption->setObjectName(QStringLiteral("lblTx%1").arg(i));
        caption->setBuddy(fields[i]);
        m_captions << caption;
        form->addRow(caption, fields[i]);
        // After the key row (index 2), the plain-message check box and its warning go directly
        // below the key, on rows with no caption.
        if (i == 2) {
            form->addRow(QString(), cbAcceptPlain);
            form->addRow(QString(), lblPlainWarning);
        }
    }

    btnNew = new QPushButton(this);
    btnNew->setObjectName(QStringLiteral("btnTxNew"));
    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnTxSave"));
    btnRemove = new QPushButton(this);
    btnRemove->setObjectName(QStringLiteral("btnTxDelete"));
    connect(btnNew, &QPushButton::clicked, this, [this]() { newTransmitter(); });
    // Save and Delete run through core::guarded; New only resets the form.
    connect(btnSave, &QPushButton::clicked, this, [this]() { core::guarded([this]() { saveTransmitter(); }); });
    connect(btnRemove, &QPushButton::clicked, this,
            [this]() { core::guarded([this]() { deleteTransmitter(); }); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnRemove);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // retranslateUi() also calls reload(), which with no account yet leaves the grid empty.
    retranslateUi();
    applyRights();
}

void TransmittersPage::retranslateUi()
{
    QStringList headers;
    for (const char *c : kColumns)
        headers << loc::text(c);
    grid->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions[i]->setText(loc::text(kCaptions[i]));
    cbAcceptPlain->setText(loc::text("Also accept plain messages"));
    lblPlainWarning->setText(
        loc::text("Anyone who reaches the receiver can send plain messages in this "
                  "transmitter's name. Leave this off unless the panel cannot encrypt."));
    edKey->setPlaceholderText(loc::text("none"));
    btnNew->setText(loc::text(kNew));
    btnSave->setText(loc::text(kSave));
    btnRemove->setText(loc::text(kDelete));
    // The grid's cells hold translated words ("none", Yes, No), so a change of language rebuilds
    // them, keeping the same row selected by its id.
    reload(selected() ? selected()->id : 0);
}

void TransmittersPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TransmittersPage::setAccount(const QString &accountNo)
{
    // Choosing the same account again leaves the form, and any edits in it, untouched.
    if (accountNo == m_accountNo)
        return;
    m_accountNo = accountNo;
    reload(0);
    // reload(0) selects nothing, and newTransmitter() then shows a blank form ready for a new row.
    newTransmitter();
}

void TransmittersPage::applyRights()
{
    const store::CurrentOperator &op = m_dm.currentOperator;
    const bool hasAccount = !m_accountNo.isEmpty();
    const bool existing = selected() != nullptr;
    // A selected row needs the edit right, an unselected form needs the add right, and nothing is
    // writable without an account.
    const bool mayWrite = hasAccount && (existing ? op.EditRecords : op.AddRecords);
    for (QLineEdit *e : {edLinePrefix, edTxAccount, edKey})
        e->setReadOnly(!mayWrite);
    cbAcceptPlain->setEnabled(mayWrite && !edKey->text().trimmed().isEmpty());
    seSuperviseMins->setReadOnly(!mayWrite);
    btnNew->setEnabled(hasAccount && op.AddRecords);
    btnSave->setEnabled(mayWrite);
    btnRemove->setEnabled(existing && op.DeleteRecords);
}

void TransmittersPage::reload(int selectId)
{
    // Blocks itemSelectionChanged while the rows are rebuilt; showRow() runs once at the end
    // instead.
    const QSignalBlocker block(grid);
    m_rows.clear();
    // With no account or a closed database the list stays empty.
    if (!m_accountNo.isEmpty() && m_dm.database().isOpen())
        core::guarded([&]() { m_rows = store::TransmitterStore(m_dm.database()).forAccount(m_accountNo); });
    grid->clearContents();
    grid->setRowCount(int(m_rows.size()));
    int selectRow = -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        const store::Transmitter &t = m_rows[r];
        const QString key = t.aesKey.isEmpty()
                                ? loc::text("none")
                                : loc::format(loc::text("set (%d-bit)"), {int(t.aesKey.size()) * 4});
        const QString cells[] = {t.linePrefix, t.txAccount, key,
                                 loc::text(t.encryptionRequired() ? kYes : kNo),
                                 t.superviseMins > 0 ? QString::number(t.superviseMins) : loc::text("none")};
        for (int c = 0; c < 5; ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (t.id == selectId)
            selectRow = r;
    }
    grid->resizeColumnsToContents();
    if (selectRow >= 0)
        grid->selectRow(selectRow);
    else
        grid->clearSelection();
    // Refills the form from whatever is now selected, or blanks it.
    showRow();
}

const store::Transmitter *TransmittersPage::selected() const
{
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (ranges.isEmpty())
        return nullptr;
    // Single selection, so the first range's top row is the selected row; the bounds check guards
    // against a grid and m_rows that are out of step.
    const int row = ranges.first().topRow();
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void TransmittersPage::showRow()
{
    const store::Transmitter *t = selected();
    // A default Transmitter supplies the values of an empty form, except that the line prefix
    // starts at "0".
    const store::Transmitter blank;
    const store::Transmitter &shown = t ? *t : blank;
    edLinePrefix->setText(t ? shown.linePrefix : QStringLiteral("0"));
    edTxAccount->setText(shown.txAccount);
    edKey->setText(shown.aesKey);
    cbAcceptPlain->setChecked(shown.acceptPlain);
    seSuperviseMins->setValue(shown.superviseMins);
    // applyRights() reads the key text just set, and showPlainWarning() reads the read-only state
    // applyRights() has just set, so this order matters.
    applyRights();
    showPlainWarning();
}

void TransmittersPage::showPlainWarning()
{
    const bool keyed = !edKey->text().trimmed().isEmpty();
    // Repeats the enabling from applyRights() so that it follows the key as it is typed.
    cbAcceptPlain->setEnabled(keyed && !edKey->isReadOnly());
    // The row goes with the warning: no gap while there is nothing to warn of.
    m_form->setRowVisible(lblPlainWarning, keyed && cbAcceptPlain->isChecked());
}

store::Transmitter TransmittersPage::fromForm() const
{
    store::Transmitter t;
    // A non-zero id makes saveTransmitter() update that row instead of inserting one.
    if (const store::Transmitter *s = selected())
        t.id = s->id;
    t.linePrefix = edLinePrefix->text();
    t.txAccount = edTxAccount->text();
    t.accountNo = m_accountNo;
    t.aesKey = edKey->text();
    t.acceptPlain = cbAcceptPlain->isChecked();
    t.superviseMins = seSuperviseMins->value();
    return store::normalized(t);
}

void TransmittersPage::newTransmitter()
{
    grid->clearSelection();
    showRow();
    // The line prefix already shows "0", so focus goes to the account field, but only when the
    // form is writable.
    if (!edLinePrefix->isReadOnly())
        edTxAccount->setFocus();
}

bool TransmittersPage::saveTransmitter()
{
    const store::CurrentOperator &op = m_dm.currentOperator;
    store::Transmitter t = fromForm();
    // Rights are checked again here because this method can be called without its button.
    if (m_accountNo.isEmpty() || !(t.id ? op.EditRecords : op.AddRecords))
        return false;
    const QString error = store::transmitterError(t);
    // A validation message stops the save before anything is written.
    if (!error.isEmpty()) {
        core::messages().error(error);
        return false;
    }
    store::TransmitterStore table(m_dm.database());
    try {
        if (t.id)
            table.update(t);
        else
            table.insert(t);
    } catch (const store::ETransmitterTaken &taken) {
        // "0" and "00" are one line prefix: the receiver could not tell them apart.
        core::messages().error(taken.message());
        return false;
    }
    // Tells other listeners of the data module, then reloads with the saved row's id so that it is
    // selected again.
    emit m_dm.transmittersChanged();
    reload(t.id);
    return true;
}

bool TransmittersPage::deleteTransmitter()
{
    const store::Transmitter *t = selected();
    // No selected row or no delete right returns false without a message.
    if (!t || !m_dm.currentOperator.DeleteRecords)
        return false;
    if (!core::messages().confirm(loc::format(
            loc::text("Delete the transmitter with line prefix %s and account %s?"),
            {t->linePrefix, t->txAccount})))
        return false;
    store::TransmitterStore(m_dm.database()).remove(t->id);
    emit m_dm.transmittersChanged();
    // After a delete nothing is selected and the form is blank.
    reload(0);
    return true;
}

} // namespace accounts
