/*
 * Runs a live account search dialog: each change of the search field or of the typed text builds a
 * LIKE condition and pattern (AccountSearchCondition, AccountSearchPattern), reopens the shared
 * store::Query and shows its rows through a SearchGridModel. The grid's current row and the
 * query's cursor follow each other. The OK button is enabled only while that cursor is on a row
 * with an account number. Execute runs the dialog modally and returns the chosen AccountNo, or an
 * empty string on cancel; the query is closed afterwards.
 */
#include "accounts/accountsearch.h"

#include "core/messages.h"
#include "localization/texts.h"
#include "store/errors.h"
#include "store/gridmodel.h"
#include "store/query.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Longest pattern AccountSearchPattern returns, counting both enclosing percent signs and any
// doubled backslashes.
constexpr int kMaxPattern = 255;
// Rows the query reads at a time; the constructor also uses it as the grid model's batch size.
constexpr int kSearchBlock = 100;

// Captions of the search-field combo. RunSearch casts the combo's index straight to SearchField,
// so these seven entries must keep the order of that enum's values.
const char *const kFieldNames[] = {"Account No",   "Name",   "Address", "Postcode",
                                   "Telephone No", "Fax No", "Email"};

// The result grid: every cell's full text in its tool tip.
class SearchGridModel : public store::DatasetGridModel
{
public:
    using store::DatasetGridModel::DatasetGridModel;

protected:
    // Answers only the tool-tip role, with the same text cellText gives the cell; every other role
    // asked of this hook gets an empty QVariant.
    QVariant roleData(int position, int column, int role) const override
    {
        if (role == Qt::ToolTipRole)
            return cellText(column, fieldOf(column), rowValues(position));
        return {};
    }
};

// Eight grid columns, each a field name and its English heading. The constructor's widths array
// gives one width per entry in this order, so the two must change together.
QList<store::GridField> searchColumns()
{
    return {
        {QStringLiteral("AccountNo"), "Account No"}, {QStringLiteral("Name"), "Name"},
        {QStringLiteral("Address"), "Address"},      {QStringLiteral("Postcode"), "Postcode"},
        {QStringLiteral("TelNo"), "Tel No"},         {QStringLiteral("FaxNo"), "Fax No"},
        {QStringLiteral("email"), "Email"},          {QStringLiteral("PanelType"), "Panel Type"}};
}

} // namespace

// Each condition upper-cases the column and matches it against the :Pattern parameter, with
// backslash as the LIKE escape so that AccountSearchPattern can quote it. The Address case tests
// all four address lines and adds no Order by. A value outside the switch gives an empty
// condition.
QString AccountSearchCondition(SearchField field)
{
    switch (field) {
    case SearchField::AccountNo:
        return QStringLiteral(
            "Where UPPER(AccountNo) like :Pattern ESCAPE '\\' Order by AccountNo");
    case SearchField::Name:
        return QStringLiteral("Where UPPER(Name) like :Pattern ESCAPE '\\' Order by AccountNo");
    case SearchField::Address:
        return QStringLiteral("Where UPPER(Address1) like :Pattern ESCAPE '\\' OR UPPER(Address2) "
                              "like :Pattern ESCAPE '\\' "
                              "OR UPPER(Address3) like :Pattern ESCAPE '\\' OR UPPER(Address4) "
                              "like :Pattern ESCAPE '\\'");
    case SearchField::Postcode:
        return QStringLiteral("Where UPPER(Postcode) like :Pattern ESCAPE '\\' Order by Postcode");
    case SearchField::TelNo:
        return QStringLiteral("Where UPPER(TelNo) like :Pattern ESCAPE '\\' Order by TelNo");
    case SearchField::FaxNo:
        return QStringLiteral("Where UPPER(FaxNo) like :Pattern ESCAPE '\\' Order by FaxNo");
    case SearchField::Email:
        return QStringLiteral("Where UPPER(Email) like :Pattern ESCAPE '\\' Order by Email");
    }
    return {};
}

// Example: typing ab\_ gives %AB\\_%. The a and b are raised to A and B, the backslash is doubled,
// and the underscore stays a wildcard. Only ASCII a to z are raised; every other character is kept
// as typed.
QString AccountSearchPattern(const QString &typed)
{
    // "_%" needs one character at least: empty text lists the filled values.
    if (typed.isEmpty())
        return QStringLiteral("_%");
    // "%" and "_" stay wildcards; a backslash is itself on both engines (the
    // server's LIKE would take it as an escape), so it is the escape here.
    QString pattern(QLatin1Char('%'));
    for (QChar c : typed) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        const qsizetype width = c == QLatin1Char('\\') ? 2 : 1;
        // The extra 1 keeps room for the closing '%', so the result never exceeds kMaxPattern. At
        // 254 characters, one more plain character would make 256, so the loop stops and the '%'
        // brings the result to 255. A backslash is tested with width 2, so it is never kept
        // without its escape.
        if (pattern.size() + width + 1 > kMaxPattern)
            break;
        if (c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

TfrmAccountSearch::TfrmAccountSearch(store::Query &search, QWidget *parent)
    : QDialog(parent), m_search(search)
{
    setObjectName(QStringLiteral("frmAccountSearch"));
    setSizeGripEnabled(true);
    resize(780, 433); // within an 800 x 600 screen

    // Every keystroke runs the search again: only the rows the grid shows are
    // read, the rest as it scrolls, so the first letters of a name over a
    // large station do not read every account.
    m_search.setReadBlock(kSearchBlock);
    m_model = new SearchGridModel(m_search, searchColumns(), this);
    m_model->setBatchSize(kSearchBlock);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // Telephone and fax numbers whole; the last column takes what is left,
    // and every cell shows its whole text in its tool tip.
    const int number =
        DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00000 000000 00")) + 12;
    const int widths[] = {70, 140, 190, 70, number, number, 150, 90};
    for (int i = 0; i < 8; ++i)
        DBGrid1->setColumnWidth(i, widths[i]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this]() { chooseRow(); });
    // Keeps the query's cursor on the grid's current row. moveTo is called only when the two
    // differ, so selecting the row the cursor is already on does not move it again; OK is
    // refreshed on every change.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && m_search.isOpen() && m_search.recNo() != current.row())
                    m_search.moveTo(current.row());
                resultRowChanged();
            });

    lbSearchField = new QLabel(this);
    lbSearchField->setObjectName(QStringLiteral("lbSearchField"));
    cbSearchField = new QComboBox(this);
    cbSearchField->setObjectName(QStringLiteral("cbSearchField"));
    // Seven empty items, one per kFieldNames entry; retranslateUi fills in their text.
    for (int i = 0; i < 7; ++i)
        cbSearchField->addItem(QString());
    lbSearchField->setBuddy(cbSearchField);
    lbSearchFor = new QLabel(this);
    lbSearchFor->setObjectName(QStringLiteral("lbSearchFor"));
    edSearchFor = new QLineEdit(this);
    edSearchFor->setObjectName(QStringLiteral("edSearchFor"));
    lbSearchFor->setBuddy(edSearchFor);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Stays disabled until resultRowChanged finds a row with an account number.
    btnOK->setEnabled(false);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, [this]() { chooseRow(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both the text and the field combo rerun the search at once, with no delay between
    // keystrokes.
    connect(edSearchFor, &QLineEdit::textChanged, this, [this]() { RunSearch(); });
    connect(cbSearchField, &QComboBox::currentIndexChanged, this, [this]() { RunSearch(); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lbSearchField);
    bottom->addWidget(cbSearchField);
    bottom->addSpacing(12);
    bottom->addWidget(lbSearchFor);
    bottom->addWidget(edSearchFor, 1);
    bottom->addSpacing(12);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    retranslateUi();
}

// m_search is held by reference, so the dialog closes it and resets the read block it set in the
// constructor.
TfrmAccountSearch::~TfrmAccountSearch()
{
    m_search.close();
    m_search.setReadBlock(0);
}

void TfrmAccountSearch::retranslateUi()
{
    setWindowTitle(loc::text("Account Search"));
    lbSearchField->setText(loc::text("Search Field:"));
    lbSearchFor->setText(loc::text("Search For:"));
    for (int i = 0; i < 7; ++i)
        cbSearchField->setItemText(i, loc::text(kFieldNames[i]));
    btnOK->setText(loc::text("OK"));
    btnCancel->setText(loc::text("Cancel"));
    m_model->retranslate();
}

void TfrmAccountSearch::changeEvent(QEvent *event)
{
    // On a language change the captions and the model's headings are set again before the base
    // class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TfrmAccountSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the parent's top-level window; with no parent the position is left as it is. The
    // search then runs on every showing, so the list matches the current text and field.
    if (parentWidget()) {
        const QRect host = parentWidget()->window()->geometry();
        move(host.center() - rect().center());
    }
    RunSearch();
}

void TfrmAccountSearch::RunSearch()
{
    // An index of -1 (no current item) is clamped to 0, the first case.
    const auto field = static_cast<SearchField>(std::max(0, cbSearchField->currentIndex()));
    // The query is closed before its condition line and parameter change, then reopened with them.
    m_search.close();
    m_search.setLine(2, AccountSearchCondition(field));
    m_search.setParam(QStringLiteral("Pattern"), AccountSearchPattern(edSearchFor->text()));
    try {
        m_search.open();
    } catch (const store::EStoreError &e) {
        // The list stays empty until a later search succeeds.
        core::messages().error(e.message());
    }
    // On a non-empty result the cursor goes to the first row and the grid selects it;
    // resultRowChanged then enables OK.
    if (m_search.isOpen() && !m_search.isEmpty()) {
        m_search.first();
        DBGrid1->selectionModel()->setCurrentIndex(
            m_model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    resultRowChanged();
    // Focus goes back to the text box, also after a change in the field combo, so typing can go
    // on.
    if (edSearchFor->isEnabled() && isVisible())
        edSearchFor->setFocus();
}

void TfrmAccountSearch::resultRowChanged()
{
    // False when the query is closed, has no current row, or the row's AccountNo is empty.
    const bool any = m_search.isOpen() && m_search.recNo() >= 0 &&
                     !m_search.field(QStringLiteral("AccountNo")).asString().isEmpty();
    btnOK->setEnabled(any);
}

void TfrmAccountSearch::chooseRow()
{
    // Double-clicks and keys also reach here, so they do nothing while OK is disabled.
    if (!btnOK->isEnabled())
        return;
    m_chosen = m_search.field(QStringLiteral("AccountNo")).asString();
    accept();
}

bool TfrmAccountSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Any character key in the grid, Enter included, chooses its row.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        // Return and Enter carry a control character as their text, not a printable one, so they
        // are tested separately. Keys with no text, such as the arrows, fall through to the grid's
        // own navigation.
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            chooseRow();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            chooseRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmAccountSearch::Execute(QString &accountNo)
{
    // Cleared first so that a cancelled run never returns an earlier choice.
    m_chosen.clear();
    const bool ok = exec() == QDialog::Accepted;
    // Closed on both outcomes; the chosen number was copied into m_chosen before accept, so
    // closing loses nothing.
    m_search.close();
    accountNo = ok ? m_chosen : QString();
    return ok;
}

} // namespace accounts
