/*
 * Runs a modal dialog that maintains operator records directly on a shared store::Table cursor: a
 * read-only grid over the table through TableModel, line edits and rights check boxes for the
 * current row, and a five-button navigator. Table signals drive dsOperatorsDataChange, which
 * copies the current row into the widgets and enables the buttons. User input goes the other way
 * through fieldEdited, which starts an edit when needed and writes the field. The m_showing flag
 * keeps widget updates made by a refresh from being taken as edits. The constructor swaps in its
 * own fieldCaption callback and the destructor restores it and cancels any open edit, so the table
 * must outlive the dialog.
 */
#include "console/operatorsfrm.h"

#include "console/guarded.h"
#include "console/tablemodel.h"
#include "localization/texts.h"
#include "core/messages.h"
#include "store/table.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace console {

namespace {

// The caption is translated in retranslateUi and becomes the check box text. The field names the
// boolean column, and "cb" plus the field gives the box's object name.
struct RightDef
{
    const char *caption;
    const char *field;
};
// Entry i is m_rights[i] and sits in grid row 2 + i, so this order is the order rightBox(i) hands
// out.
constexpr std::array<RightDef, 5> kRights{{{"Edit Records", "EditRecords"},
                                           {"Add Records", "AddRecords"},
                                           {"Delete Records", "DeleteRecords"},
                                           {"Modify Communication Setup", "SetupComms"},
                                           {"Print Reports", "PrintReports"}}};

// The name becomes the button's object name, the caption its text, and the hint both its tooltip
// and its accessible name.
struct NavDef
{
    const char *name;
    const char *caption;
    const char *hint;
};
// The constructor casts each index to NavButton, so this order must stay the order of the
// NavButton enum.
constexpr std::array<NavDef, 5> kNav{{{"nbInsert", "+", "Add New User"},
                                      {"nbDelete", "-", "Remove User"},
                                      {"nbEdit", "Edit", "Edit User"},
                                      {"nbPost", "Post", "Save Changes"},
                                      {"nbCancel", "Cancel", "Cancel Changes"}}};

// Only Edit and Insert count, so a closed or browsing table reports false.
bool editing(const store::Table &t)
{
    return t.state() == store::Dataset::State::Edit || t.state() == store::Dataset::State::Insert;
}

} // namespace

TOperatorsFrm::TOperatorsFrm(store::Table &operators, QWidget *parent)
    : QDialog(parent), m_table(operators),
      m_model(new TableModel(operators,
                             {{QStringLiteral("UserName"), loc::noop("User Name")},
                              {QStringLiteral("Password"), loc::noop("Password")}},
                             this)),
      m_grid(new QTableView(this)), m_userName(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("OperatorsFrm"));
    setModal(true);

    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; all changes go through the field widgets below the grid.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setColumnWidth(0, 180);
    // A row the user picks in the grid moves the table's cursor (gridRowChosen).
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TOperatorsFrm::gridRowChosen);
    // After a model reset the view's current index no longer matches recNo, so syncGridRow selects
    // it again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TOperatorsFrm::syncGridRow);

    auto *frame = new QGroupBox(this);
    auto *fields = new QGridLayout(frame);
    m_userName->setObjectName(QStringLiteral("edUserName"));
    m_userName->setMaxLength(25);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setMaxLength(16);
    m_userLabel = new QLabel(frame);
    m_userLabel->setObjectName(QStringLiteral("lbUserName"));
    m_passwordLabel = new QLabel(frame);
    m_passwordLabel->setObjectName(QStringLiteral("lbPassword"));
    m_userLabel->setBuddy(m_userName);
    m_passwordLabel->setBuddy(m_password);
    fields->addWidget(m_userLabel, 0, 0);
    fields->addWidget(m_userName, 0, 1);
    fields->addWidget(m_passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    // textEdited fires only for user typing, not for setText, so the refresh in
    // dsOperatorsDataChange does not write its own text back.
    connect(m_userName, &QLineEdit::textEdited, this,
            [this](const QString &t) { fieldEdited(QStringLiteral("UserName"), t); });
    connect(m_password, &QLineEdit::textEdited, this,
            [this](const QString &t) { fieldEdited(QStringLiteral("Password"), t); });
    for (size_t i = 0; i < kRights.size(); ++i) {
        auto *box = new QCheckBox(frame);
        const QString field = QString::fromLatin1(kRights[i].field);
        box->setObjectName(QStringLiteral("cb") + field);
        // clicked, unlike toggled, is not sent by setChecked, so only a user click writes the
        // right. The value is stored as the string "True" or "False".
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
            fieldEdited(field, on ? QStringLiteral("True") : QStringLiteral("False"));
        });
        fields->addWidget(box, 2 + static_cast<int>(i), 1);
        m_rights[i] = box;
    }

    auto *nav = new QHBoxLayout;
    nav->setSpacing(0);
    for (size_t i = 0; i < kNav.size(); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kNav[i].name));
        b->setMinimumWidth(48);
        // The index becomes the NavButton passed to DBNavigatorClick, which relies on kNav
        // matching the enum.
        const auto which = static_cast<NavButton>(i);
        connect(b, &QToolButton::clicked, this, [this, which]() { DBNavigatorClick(which); });
        nav->addWidget(b);
        m_nav[i] = b;
    }
    nav->addStretch(1);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Without this, pressing Enter in a field could trigger Close.
    m_close->setAutoDefault(false);
    // accept ends in done(), which asks what to do with an open edit.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    nav->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(frame);
    layout->addLayout(nav);
    resize(420, 470);
    // The dialog is fixed at the size set on the line above.
    setFixedSize(size());
    retranslateUi();

    // A save refused because the operator changed elsewhere names the
    // fields as this window shows them.
    m_savedFieldCaption = m_table.fieldCaption;
    // Captions come from the labels on screen minus a trailing colon, so "User Name:" gives "User
    // Name". Master has a text of its own, each right uses its box's text, and any other field
    // gets an empty string.
    m_table.fieldCaption = [this](int field) {
        auto bare = [](const QString &text) {
            return text.endsWith(QLatin1Char(':')) ? text.chopped(1) : text;
        };
        const QString name = m_table.fieldDefs().value(field).name;
        if (name == QLatin1String("UserName"))
            return bare(m_userLabel->text());
        if (name == QLatin1String("Password"))
            return bare(m_passwordLabel->text());
        if (name == QLatin1String("Master"))
            return loc::text("Master operator");
        for (size_t i = 0; i < kRights.size(); ++i) {
            if (name == QLatin1String(kRights[i].field))
                return m_rights[i]->text();
        }
        return QString();
    };
    connect(&m_table, &store::Dataset::currentChanged, this, &TOperatorsFrm::dsOperatorsDataChange);
    connect(&m_table, &store::Dataset::dataChanged, this, &TOperatorsFrm::dsOperatorsDataChange);
    connect(&m_table, &store::Dataset::stateChanged, this, &TOperatorsFrm::dsOperatorsDataChange);
    // No table signal has fired yet, so the widgets and grid selection are filled once here.
    dsOperatorsDataChange();
    syncGridRow();
}

// Runs at construction and on every LanguageChange. The fieldCaption callback reads the label
// texts set here, so refused-save messages follow the language in use.
void TOperatorsFrm::retranslateUi()
{
    setWindowTitle(loc::text("Modify System Operators"));
    m_userLabel->setText(loc::text("User Name:"));
    m_passwordLabel->setText(loc::text("Password:"));
    for (size_t i = 0; i < kRights.size(); ++i)
        m_rights[i]->setText(loc::text(kRights[i].caption));
    for (size_t i = 0; i < kNav.size(); ++i) {
        m_nav[i]->setText(loc::text(kNav[i].caption));
        m_nav[i]->setToolTip(loc::text(kNav[i].hint));
        m_nav[i]->setAccessibleName(loc::text(kNav[i].hint)); // "+" is no name read aloud
    }
    m_close->setText(loc::text("Close"));
}

void TOperatorsFrm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

TOperatorsFrm::~TOperatorsFrm()
{
    // Disconnecting first keeps cancel() below from calling dsOperatorsDataChange on a dialog that
    // is being destroyed.
    disconnect(&m_table, nullptr, this, nullptr);
    m_table.fieldCaption = m_savedFieldCaption;
    // Nothing half-typed is left behind in the shared cursor.
    guarded([this]() {
        if (editing(m_table))
            m_table.cancel();
    });
}

void TOperatorsFrm::dsOperatorsDataChange()
{
    if (m_showing)
        return;
    // The rollback clears m_showing again even if a field read throws.
    QScopedValueRollback<bool> showing(m_showing, true);
    // A row is shown while editing even on an empty table, so the fields of a row being inserted
    // into an empty table are still displayed.
    const bool hasRow = m_table.isOpen() && (editing(m_table) || !m_table.isEmpty());
    auto text = [this, hasRow](const char *f) {
        return hasRow ? m_table.field(QString::fromLatin1(f)).asString() : QString();
    };
    // setText runs only when the text differs, so a field being typed in keeps its cursor and undo
    // history.
    if (m_userName->text() != text("UserName"))
        m_userName->setText(text("UserName"));
    if (m_password->text() != text("Password"))
        m_password->setText(text("Password"));
    // On a master operator every rights box is disabled.
    const bool master = hasRow && m_table.field(QStringLiteral("Master")).asBoolean();
    for (size_t i = 0; i < kRights.size(); ++i) {
        m_rights[i]->setChecked(hasRow &&
                                m_table.field(QString::fromLatin1(kRights[i].field)).asBoolean());
        // A master operator's rights are not changed here.
        m_rights[i]->setEnabled(!master);
    }
    const bool browsing = m_table.isOpen() && !editing(m_table);
    m_nav[nbInsert]->setEnabled(browsing);
    m_nav[nbDelete]->setEnabled(browsing && !m_table.isEmpty());
    m_nav[nbEdit]->setEnabled(browsing && !m_table.isEmpty());
    m_nav[nbPost]->setEnabled(!browsing);
    m_nav[nbCancel]->setEnabled(!browsing);
    // The refresh may follow a move, insert or post, so the grid selection is brought back into
    // line with the table.
    syncGridRow();
}

void TOperatorsFrm::syncGridRow()
{
    // The row being edited is the current one, a new row too (shown last).
    const int edited = m_model->editRow();
    // Example: while a fourth row is inserted into three, editRow gives 3 and that row is
    // selected; with no edit, recNo decides.
    const int row = edited >= 0 ? edited : m_table.isOpen() ? m_table.recNo() : -1;
    // Returning when the view is already on the row avoids needless selection changes.
    if (row < 0 || row >= m_model->rowCount() || m_grid->currentIndex().row() == row)
        return;
    // Blocking the selection model keeps currentRowChanged from reaching gridRowChosen and moving
    // the table again.
    const QSignalBlocker block(m_grid->selectionModel());
    m_grid->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // With the selection signals blocked the view does not repaint the new selection by itself.
    m_grid->viewport()->update();
}

void TOperatorsFrm::gridRowChosen()
{
    const int row = m_grid->currentIndex().row();
    // Picking the row that is already current or the row being edited does nothing.
    if (row < 0 || row == m_table.recNo() || row == m_model->editRow())
        return;
    // Leaving an edited row saves it, as the grid always has.
    guarded([this, row]() { m_table.moveTo(row); });
    // If the move failed, the grid goes back to the table's actual row.
    syncGridRow();
}

void TOperatorsFrm::fieldEdited(const QString &fieldName, const QVariant &value)
{
    // Updates made while the widgets are refreshed are not user edits and are dropped.
    if (m_showing)
        return;
    guarded([this, &fieldName, &value]() {
        // Typing into a field of the current row starts editing it. The
        // refresh that starting the edit brings would put the old text back
        // into the field being typed in: it follows once the value is set.
        if (!editing(m_table)) {
            QScopedValueRollback<bool> typing(m_showing, true);
            m_table.edit();
        }
        m_table.field(fieldName).setValue(value);
        // The grid shows the typed value at once.
        m_model->refreshCurrentRow();
    });
    // Refreshes the buttons, for example enabling Post and Cancel once an edit has started.
    dsOperatorsDataChange();
}

void TOperatorsFrm::DBNavigator1BeforeAction(NavButton button)
{
    if (button == nbInsert)
        m_userName->setFocus();
}

// The before-action hook runs first, so Insert moves focus to the user name field before the new
// row appears. The buttons and fields are refreshed whether or not the action succeeded.
void TOperatorsFrm::DBNavigatorClick(NavButton button)
{
    DBNavigator1BeforeAction(button);
    guarded([this, button]() {
        switch (button) {
        case nbInsert:
            m_table.insert();
            break;
        case nbDelete:
            // Declining the confirmation leaves the table untouched.
            if (core::messages().confirm(loc::text("Delete record?")))
                m_table.remove(); // the Operators delete rule may refuse
            break;
        case nbEdit:
            m_table.edit();
            break;
        case nbPost:
            m_table.post();
            break;
        case nbCancel:
            m_table.cancel();
            break;
        }
    });
    dsOperatorsDataChange();
}

// Has an effect only while a row is in Edit or Insert. Yes posts, and a failed post keeps the
// dialog open. No cancels and closes even if the cancel fails. Cancel, or Esc on the question,
// returns without closing.
void TOperatorsFrm::done(int result)
{
    if (m_table.isOpen() && editing(m_table)) {
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        loc::text("Save the changes to this operator?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("SaveChangesBox"));
        // The standard buttons take their texts from the toolkit's translation
        // of the language in use.
        box.setDefaultButton(QMessageBox::Yes);
        switch (box.exec()) {
        case QMessageBox::Yes:
            // A save that fails keeps the dialog open, its error shown.
            if (!guarded([this]() { m_table.post(); })) {
                dsOperatorsDataChange();
                return;
            }
            break;
        case QMessageBox::No:
            guarded([this]() { m_table.cancel(); });
            break;
        default:
            return;
        }
    }
    QDialog::done(result);
}

void TOperatorsFrm::keyPressEvent(QKeyEvent *event)
{
    // Only Ctrl+Delete with the grid focused deletes a record, so Delete in the line edits still
    // edits text. Other keys, such as Esc, reach QDialog and end in done().
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier &&
        m_grid->hasFocus()) {
        DBNavigatorClick(nbDelete);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace console
